// A scene with a behaviour, an event and a task: in the scene "Orchard" a tree drops a fruit
// every half second (a frame task of its own, a C++20 coroutine), raises OnFruitDropped each
// time (an event), and baskets listen to it. A listener's subscription belongs to it: the
// basket taken away after the first fruit hears no more. Each fruit falls by a per-frame
// behaviour. The start of a game of your own: register a scene by name, build its objects
// in the builder, connect them there.
//
//   rolvex_example_behaviour_event_task                    a window
//   rolvex_example_behaviour_event_task --headless         plays 2.5 s and checks what was heard
//   rolvex_example_behaviour_event_task --screenshot FILE  the same in a window, then its last frame as PNG

#include <algorithm>
#include <iostream>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/backend/desktop/DesktopBackend.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/events/Event.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tasks/Coroutine.h"

using namespace Nuvra::Platform;

namespace {

constexpr int Fruits = 3;
constexpr float DropEvery = 0.5f;  // seconds of game time
constexpr float Ground = 0.2f;     // where a fruit's centre rests

std::shared_ptr<Material> Colour(const char* name, const Color& colour) {
    auto material = std::make_shared<Material>(name);
    material->SetColor(MainColorProperty, colour);
    return material;
}

// Falls each frame until it lies on the ground.
class Fall final : public Behaviour {
protected:
    void Update() override {
        Transform& transform = GetTransform();
        glm::vec3 position = transform.Position();
        position.y = std::max(Ground, position.y - 4.0f * Time::DeltaTime());
        transform.SetPosition(position);
    }
};

class Tree final : public Behaviour {
public:
    /// Raised after each fruit drops, with the number dropped so far.
    Event<int> OnFruitDropped;

    explicit Tree(std::shared_ptr<Material> fruit) : fruit_(std::move(fruit)) {}

protected:
    // The task belongs to the tree: it stops when the tree is disabled or destroyed.
    void Start() override { StartCoroutine(DropCoroutine()); }

private:
    Coroutine DropCoroutine() {
        for (int dropped = 1; dropped <= Fruits; ++dropped) {
            co_await WaitForSeconds{DropEvery};
            Drop(dropped);
            OnFruitDropped.Raise(dropped);
        }
    }

    void Drop(int number) {
        GameObject* fruit = GameObject::Create("Fruit");
        fruit->GetTransform().SetPosition({-1.2f + 1.2f * static_cast<float>(number - 1), 3.2f, -1.2f});
        fruit->GetTransform().SetLocalScale(glm::vec3(0.4f));
        fruit->AddComponent<MeshRenderer>(MeshShape::Sphere, fruit_);
        fruit->AddComponent<Fall>();
    }

    std::shared_ptr<Material> fruit_;
};

// Writes down what it hears, into a list that outlives it.
class Basket final : public Behaviour {
public:
    Basket(Tree& tree, std::vector<int>& heard) : tree_(&tree), heard_(&heard) {}

protected:
    // Listen: the handler goes with the basket, so no event ever reaches a basket that is gone.
    void Start() override { Listen<&Basket::OnFruitDroppedHandler>(tree_->OnFruitDropped); }

private:
    void OnFruitDroppedHandler(int dropped) { heard_->push_back(dropped); }
    Tree* tree_;
    std::vector<int>* heard_;
};

// What the checks look at, filled by the scene's builder.
struct Orchard {
    std::vector<int> keptHeard;   // the basket that stays
    std::vector<int> takenHeard;  // the one taken away after the first fruit
    GameObject* taken = nullptr;
};

void RegisterOrchard(Orchard& orchard) {
    SceneManager::RegisterScene("Orchard", [&orchard](Scene&) {
        GameObject* camera = GameObject::Create("Camera");
        camera->GetTransform().SetPosition({0.0f, 3.5f, -9.0f});
        camera->GetTransform().SetLocalEulerAngles({12.0f, 0.0f, 0.0f});
        auto* view = camera->AddComponent<Camera>();
        view->SetClearMode(CameraClear::SolidColor);
        view->SetClearColor({0.55f, 0.75f, 0.95f, 1.0f});

        GameObject* ground = GameObject::Create("Ground");
        ground->GetTransform().SetLocalScale({12.0f, 1.0f, 12.0f});
        ground->AddComponent<MeshRenderer>(MeshShape::Plane, Colour("Grass", {0.35f, 0.6f, 0.3f, 1.0f}));

        GameObject* tree = GameObject::Create("Tree");
        GameObject* trunk = GameObject::Create("Trunk", &tree->GetTransform());
        trunk->GetTransform().SetLocalPosition({0.0f, 1.0f, 0.0f});
        trunk->GetTransform().SetLocalScale({0.5f, 2.0f, 0.5f});
        trunk->AddComponent<MeshRenderer>(MeshShape::Cylinder, Colour("Bark", {0.45f, 0.3f, 0.18f, 1.0f}));
        GameObject* crown = GameObject::Create("Crown", &tree->GetTransform());
        crown->GetTransform().SetLocalPosition({0.0f, 3.2f, 0.0f});
        crown->GetTransform().SetLocalScale(glm::vec3(3.0f));
        crown->AddComponent<MeshRenderer>(MeshShape::Sphere, Colour("Leaves", {0.2f, 0.5f, 0.25f, 1.0f}));
        auto* dropper = tree->AddComponent<Tree>(Colour("Apple", {0.85f, 0.15f, 0.12f, 1.0f}));

        // The scene's builder is where objects meet: each basket is handed the tree it listens to.
        GameObject::Create("Basket")->AddComponent<Basket>(*dropper, orchard.keptHeard);
        orchard.taken = GameObject::Create("TakenBasket");
        orchard.taken->AddComponent<Basket>(*dropper, orchard.takenHeard);
    });
}

void Frames(Engine& engine, int count) {
    for (int i = 0; i < count; ++i) engine.Step();
}

// Plays 2.5 s, taking the second basket away after the first fruit; false, saying why, when
// the task, the event or the subscriptions did not do what they promise.
bool Play(Engine& engine, Orchard& orchard) {
    bool ok = true;
    auto expect = [&ok](bool condition, std::string_view what) {
        if (!condition) std::cerr << "behaviour_event_task: " << what << '\n';
        ok = ok && condition;
    };
    Frames(engine, 40);  // 0.67 s
    expect(orchard.keptHeard == std::vector<int>{1}, "one fruit after half a second");
    GameObject::Destroy(orchard.taken);
    Frames(engine, 110);  // 2.5 s: three drops, then the task has ended
    expect(orchard.keptHeard == std::vector<int>{1, 2, 3}, "the basket that stayed heard 1, 2, 3");
    expect(orchard.takenHeard == std::vector<int>{1}, "the basket taken away heard only the first");
    int fruits = 0;
    int resting = 0;
    engine.ForEachObject([&](const GameObject& object) {
        if (object.Name() != "Fruit") return;
        ++fruits;
        resting += object.GetTransform().Position().y == Ground;
    });
    expect(fruits == Fruits, "three fruits and no more");
    expect(resting == Fruits, "every fruit fell to the ground");
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view mode = argc > 1 ? argv[1] : "";
    Orchard orchard;
    if (mode == "--headless" && argc == 2) {
        HeadlessBackend backend;
        Engine engine(backend);
        RegisterOrchard(orchard);
        SceneManager::LoadScene("Orchard");
        const bool ok = Play(engine, orchard);
        engine.Shutdown();
        std::cout << (ok ? "three fruits dropped on time, heard by the baskets still there\n" : "");
        return ok ? 0 : 1;
    }
    Desktop::DesktopConfig config;
    config.title = "Behaviour, event and task";
    config.assetsFolder = ROLVEX_SOURCE_ASSETS;
    const bool scripted = mode == "--screenshot" && argc == 3;
    if (scripted) {
        config.screenshotFile = argv[2];
        config.fixedStep = 1.0 / 60.0;
    } else if (argc > 1) {
        std::cerr << "usage: " << argv[0] << " [--headless | --screenshot FILE]\n";
        return 2;
    }
    Desktop::DesktopBackend backend(config);
    Engine engine(backend);
    if (!backend.Init(engine)) return 1;
    RegisterOrchard(orchard);
    SceneManager::LoadScene("Orchard");
    const bool ok = scripted ? Play(engine, orchard) : (engine.Run(0), true);
    engine.Shutdown();
    return backend.Shutdown() && ok ? 0 : 1;
}
