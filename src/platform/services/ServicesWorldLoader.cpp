// The world description file: what the simulated services do in this run.

#include <utility>

#include "platform/json/JsonReader.h"
#include "platform/services/OutsideWorld.h"

namespace Nuvra::Platform::Services {

namespace {

// Once the node has the expected shape, fields are read one after another with no check between
// them. A bad value is left to the reader, which Load asks once at the end.
void ReadAds(const JsonNode& node, AdWorld& ads) {
    if (!node.ExpectObject({"latency", "fillRate", "failureRate", "interstitialLength", "rewardedLength", "playersSkip",
                            "autoClose", "eventsOnMainThread"})) {
        return;
    }
    const JsonNode latency = node.Field("latency");
    if (latency.ExpectArray(2, 2)) {
        ads.LatencyMin = latency.Element(0).NonNegativeNumber();
        ads.LatencyMax = latency.Element(1).NonNegativeNumber();
        // The order is checked only if both numbers were read without error, so a bad element does
        // not bring a second complaint. [0.5, 0.5] passes and gives a fixed latency; [2, 1] fails.
        if (latency.Ok() && ads.LatencyMin > ads.LatencyMax) {
            latency.Fail("expected [min, max] with min no greater than max");
        }
    }
    ads.FillRate = node.Field("fillRate").NumberIn(0.0f, 1.0f);
    ads.FailureRate = node.Field("failureRate").NumberIn(0.0f, 1.0f);
    ads.InterstitialLength = node.Field("interstitialLength").PositiveNumber();
    ads.RewardedLength = node.Field("rewardedLength").PositiveNumber();
    ads.PlayersSkip = node.Field("playersSkip").Boolean();
    ads.AutoClose = node.Field("autoClose").Boolean();
    ads.EventsOnMainThread = node.Field("eventsOnMainThread").Boolean();
}

void ReadGameService(const JsonNode& node, GameServiceWorld& service) {
    if (!node.ExpectObject({"signIn", "latency", "playerId", "playerName"})) return;
    const JsonNode signIn = node.Field("signIn");
    const std::string answer = signIn.String();
    if (answer == "succeeds") {
        service.SignIn = GameServiceWorld::Authentication::Succeeds;
    } else if (answer == "fails") {
        service.SignIn = GameServiceWorld::Authentication::Fails;
    } else if (answer == "neverAnswers") {
        service.SignIn = GameServiceWorld::Authentication::NeverAnswers;
    } else if (signIn.Ok()) {
        // Reached only when the field was read as a string but is none of the three words; a
        // failed read has already been reported.
        signIn.Fail("expected \"succeeds\", \"fails\" or \"neverAnswers\"");
    }
    service.Latency = node.Field("latency").NonNegativeNumber();
    service.PlayerId = node.Field("playerId").NonEmptyString();
    service.PlayerName = node.Field("playerName").NonEmptyString();
}

void ReadRemoteSettings(const JsonNode& node, RemoteSettingsWorld& remote) {
    if (!node.ExpectObject({"arrives", "delay", "values"})) return;
    remote.Arrives = node.Field("arrives").Boolean();
    remote.Delay = node.Field("delay").NonNegativeNumber();
    const JsonNode values = node.Field("values");
    if (!values.ExpectMap()) return;
    for (const auto& [key, value] : values.Members()) {
        if (key.empty()) {
            // An empty key ends the reading. Entries copied before it do no harm, because Load
            // drops the whole world on an error.
            value.Fail("expected a non-empty key");
            return;
        }
        remote.Values[key] = value.String();
    }
}

// Shared end of both entry points: each section fills its own part of one world.
LoadResult<ServicesWorld> Load(JsonReader& reader, const JsonNode& root) {
    ServicesWorld world;
    if (root.ExpectObject({"ads", "gameService", "remoteSettings"})) {
        ReadAds(root.Field("ads"), world.Ads);
        ReadGameService(root.Field("gameService"), world.GameService);
        ReadRemoteSettings(root.Field("remoteSettings"), world.Remote);
    }
    // This one check covers the parse and all three sections, so a caller gets either a complete
    // world or an error, never a half-filled one.
    if (!reader.Ok()) return LoadResult<ServicesWorld>::Failure(reader.Error());
    return LoadResult<ServicesWorld>::Success(std::move(world));
}

}  // namespace

// The result of ParseFile is not checked here, since Load finds a failed parse through the same
// reader.
LoadResult<ServicesWorld> LoadServicesWorld(const std::filesystem::path& file) {
    JsonReader reader(file.string());
    const JsonNode root = reader.ParseFile(file);
    return Load(reader, root);
}

// Same path for text already in memory; `fileName` is only handed to the reader and no file is
// opened.
LoadResult<ServicesWorld> LoadServicesWorldFromText(std::string_view text, const std::string& fileName) {
    JsonReader reader(fileName);
    const JsonNode root = reader.Parse(text);
    return Load(reader, root);
}

}  // namespace Nuvra::Platform::Services
