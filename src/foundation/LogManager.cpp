/*
 * Formats engine messages as tab-separated text and prints them to standard output once Init has
 * subscribed Log; before that, only direct calls print.
 */
#include "foundation/LogManager.h"

#include <cstdio>

#include "platform/app/Application.h"

namespace Nuvra {
namespace {
constexpr const char* LineBreak = "\n";
using Handler = Platform::Log::MessageEvent::Handler;
}  // namespace

void LogManager::Init() {
    const Handler handler = Handler::Bind<&LogManager::Log>();
    // Removing the handler first leaves one subscription however often Init runs, so no message
    // prints twice.
    Platform::Log::MessageReceived().Unsubscribe(handler);
    Platform::Log::MessageReceived().Subscribe(handler);
}

std::string LogManager::Format(const std::string& condition, const std::string& stackTrace, Platform::LogType type) {
    std::string text = "NUVRALOG\t";
    text += LineBreak;
    text += Platform::LogTypeName(type);
    text += "\t";
    text += condition;
    text += LineBreak;
    text += stackTrace;
    return text;
}

void LogManager::Log(const std::string& condition, const std::string& stackTrace, Platform::LogType type) {
    Print(Format(condition, stackTrace, type));
}

void LogManager::Print(const std::string& message) {
    if (Platform::Application::Platform() == Platform::RuntimePlatform::Android) return;
    std::fputs(message.c_str(), stdout);
    std::fputc('\n', stdout);
    // Flushed per message, so a reader on a pipe need not wait for a full buffer.
    std::fflush(stdout);
}

}  // namespace Nuvra
