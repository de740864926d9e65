/*
 * Reads the scene's JSON into a SceneDefs and checks it on the way, both value by value and
 * against the game records it refers to: template and material names, the number of heroes and
 * their speeds. The public loaders parse first, stop if that fails, and then hand the root node to
 * the same Load. The readers report a problem on the node concerned and return whatever they have;
 * the outcome gathers in the shared JsonReader, which Load consults at the end, so a half-filled
 * SceneDefs is not handed out. The game definitions must be complete before the scene is loaded,
 * because the checks look into them.
 */
#include "definitions/SceneDefs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <system_error>

#include "definitions/CurveReader.h"
#include "platform/core/Time.h"
#include "platform/json/JsonReader.h"

namespace Nuvra::Games::Rolvex {

using Nuvra::Platform::AnimationCurve;
using Nuvra::Platform::JsonNode;
using Nuvra::Platform::JsonReader;

namespace fs = std::filesystem;

namespace {

// Every cell the drum turns past lays one piece, so its geometry bounds the work of a frame.
constexpr float kMaxDrumRadius = 1000.0f;
// Cells of at least 0.1 degrees: the angles of the turning pieces stay exact in floats.
constexpr float kMaxPiecesPerTurn = 3600.0f;
// At the fastest hero over the longest frame the engine steps.
constexpr float kMaxPiecesPerFrame = 32.0f;
// A piece turned on from behind the hero must land ahead of it, outside the recycling window.
constexpr float kMaxRingDegrees = 180.0f;

// Three significant digits; whole numbers as written.
std::string Short(double value) {
    // The bound of 1e9 keeps the cast within long long. Whole numbers take this way because "%.3g"
    // would print 1000 as "1e+03"; a value such as 0.17453 goes on to the format below and becomes
    // "0.175".
    if (std::floor(value) == value && std::fabs(value) < 1e9) return std::to_string(static_cast<long long>(value));
    char text[32];
    std::snprintf(text, sizeof text, "%.3g", value);
    return text;
}

// Reports a name that no template carries. A node that has already failed is skipped, since the
// name read from it means nothing.
void RequireTemplate(const JsonNode& node, const std::string& name, const GameDefinitions& game) {
    if (node.Ok() && game.templates.count(name) == 0) node.Fail("expected the name of a template");
}

// Searches the whole tree depth first, the root's own name included, and stops at the first match.
bool HasNode(const ModelDef& model, const std::string& name) {
    // Template trees are at most a few levels deep: the game loader refuses deeper ones.
    if (model.Name == name) return true;
    return std::any_of(model.Children.begin(), model.Children.end(),
                       [&](const ModelDef& child) { return HasNode(child, name); });
}

// A clip names a file inside the assets folder: relative, with no ".." leading out,
// and, when the folder is known, no symbolic link leading out either.
void CheckClip(const JsonNode& node, const std::string& clip, const fs::path& folder) {
    if (!node.Ok()) return;
    // The checks on the written text come first and need no disk, so they also work when no folder
    // is given.
    const fs::path written(clip);
    // Normalising folds "a/../b" into "b" and leaves surplus ".." at the front:
    // "sounds/../../x.wav" becomes "../x.wav". Looking at the first element is therefore enough to
    // see that a path climbs out.
    const fs::path normal = written.lexically_normal();
    // Joining a rooted path to the folder further down would discard all or part of the folder, so
    // it is refused before that.
    if (written.has_root_path()) {
        node.Fail("expected a path relative to the assets folder");
        return;
    }
    if (!normal.empty() && *normal.begin() == "..") {
        node.Fail("expected a path inside the assets folder");
        return;
    }
    // "sounds/" has no filename after its slash, and "sounds/.." folds to ".". Both name a folder,
    // whatever is on the disk.
    if (normal.empty() || normal == "." || !normal.has_filename()) {
        node.Fail("expected the path of a sound file, not of a folder");
        return;
    }
    if (folder.empty()) return;
    std::error_code ec;
    // weakly_canonical resolves the links in the part of the path that exists and accepts a tail
    // that does not. A sound file that is missing is therefore no error at this point.
    const fs::path base = fs::weakly_canonical(folder, ec);
    // If the folder itself could not be resolved, the second call is skipped: its success would
    // clear ec and hide the first error.
    const fs::path target = ec ? fs::path() : fs::weakly_canonical(base / normal, ec);
    // Links are resolved on both sides by now, so a relative form that starts with ".." means the
    // file really lies outside. The form is empty when none exists, for example between two
    // drives.
    const fs::path inside = target.lexically_relative(base);
    if (ec || inside.empty() || *inside.begin() == "..") {
        node.Fail("expected a path inside the assets folder (a link leads out of it)");
    } else if (fs::is_directory(target, ec)) {
        // A folder written without a slash, such as "sounds", passes the checks on the text; only
        // the disk shows what it is.
        node.Fail("expected the path of a sound file, not of a folder");
    }
}

// The drum's cells must be wide enough that a frame lays few pieces and a turn holds a
// bounded number, and the ring must stay within half the drum; otherwise the recycling
// of pieces behind the hero would run on without end.
void CheckDrum(const JsonNode& drum, const DrumDef& def, const GameDefinitions& game) {
    const JsonNode radius = drum.Field("Radius");
    if (radius.Ok() && def.Radius > kMaxDrumRadius) {
        radius.Fail("expected a positive number of at most " + Short(kMaxDrumRadius));
    }
    const JsonNode width = drum.Field("PathElementWidth");
    // A cell no wider than the Radius is seen under at most 2 * atan(0.5), about 53 degrees. The
    // limit on NumPaths below relies on this.
    if (width.Ok() && def.PathElementWidth > def.Radius) {
        width.Fail("expected at most the drum's Radius (" + Short(def.Radius) + ")");
    }
    // The angle needs a usable Radius and width, so nothing is computed from values that were
    // refused.
    if (!drum.Ok()) return;
    // Stays 0 when there are no heroes; then only the limit on pieces per turn counts.
    float fastest = 0.0f;
    for (const CharacterShopDataDef& hero : game.charactersShopData) fastest = std::max(fastest, hero.Speed);
    // Taken from a default-built TimeState, so a change of that default moves this limit with it.
    const double longestFrame = Nuvra::Platform::TimeState{}.maximumDeltaTime;
    // The larger of two lower bounds, in degrees. The turn limit gives 360 / 3600 = 0.1. The frame
    // limit takes Speed as degrees per second: with a longest frame of 0.25 s, a hero of Speed 128
    // turns the drum by 32 degrees in it, which over 32 pieces asks for cells of at least 1
    // degree.
    const double minAngle = std::max(360.0 / kMaxPiecesPerTurn, fastest * longestFrame / kMaxPiecesPerFrame);
    const float angle = DrumCellAngle(def.PathElementWidth, def.Radius);
    // Written as a negated comparison so that an angle that is not a number is refused too.
    if (!(angle >= minAngle)) {
        // The inverse of DrumCellAngle, width = 2 * radius * tan(angle / 2); dividing by 360
        // instead of 180 halves the angle while turning it into radians. For Radius 20 and 0.1
        // degrees this gives about 0.0349, the smallest width the message then offers.
        const double minWidth = 2.0 * def.Radius * std::tan(minAngle * 3.14159265358979 / 360.0);
        // Names the bound that decided minAngle. If the turn limit reaches minAngle, the frame
        // limit asked for no more than that, so the hero's speed is not to blame.
        const std::string why = 360.0 / kMaxPiecesPerTurn >= minAngle
                                    ? "a turn of the drum would hold more than " + Short(kMaxPiecesPerTurn) + " pieces"
                                    : "the fastest hero (Speed " + Short(fastest) + ") would lay more than " +
                                          Short(kMaxPiecesPerFrame) + " pieces in a frame";
        width.Fail("expected at least " + Short(minWidth) + " for a drum of Radius " + Short(def.Radius) + ": " + why);
        return;
    }
    // The default drum has 40 pieces of about 2.86 degrees, a ring of some 115 degrees, which
    // fits. At that angle 62 pieces would still fit, since 180 / 2.864 is about 62.8.
    if (static_cast<float>(def.NumPaths) * angle > kMaxRingDegrees) {
        // Rounding down keeps the number in the message within the limit. As a cell is at most
        // about 53 degrees, the message offers at least 3 pieces.
        const int most = static_cast<int>(kMaxRingDegrees / angle);
        drum.Field("NumPaths").Fail("expected at most " + std::to_string(most) + " pieces of " + Short(angle) +
                                    " degrees: the ring must cover at most half the drum");
    }
}

// Serves both the hero's explosion and the running dust, so a change of the keys or ranges here
// applies to both effects.
Nuvra::Platform::ParticleSettings ReadParticles(const JsonNode& node) {
    Nuvra::Platform::ParticleSettings p;
    if (!node.ExpectObject({"Duration", "Looping", "EmissionRate", "BurstCount", "Lifetime", "StartSpeed", "StartSize",
                            "StartColor", "Gravity", "ShapeRadius", "MaxParticles"})) {
        return p;
    }
    p.duration = node.Field("Duration").PositiveNumber();
    p.looping = node.Field("Looping").Boolean();
    // Not read from the file: the dust and the explosion both get this fixed value.
    p.playOnAwake = false;
    p.emissionRate = node.Field("EmissionRate").NonNegativeNumber();
    p.burstCount = node.Field("BurstCount").NonNegativeInteger();
    p.lifetime = node.Field("Lifetime").PositiveNumber();
    p.startSpeed = node.Field("StartSpeed").NonNegativeNumber();
    p.startSize = node.Field("StartSize").PositiveNumber();
    p.startColor = node.Field("StartColor").ColorValue();
    p.gravity = node.Field("Gravity").Vec3();
    p.shapeRadius = node.Field("ShapeRadius").NonNegativeNumber();
    p.maxParticles = node.Field("MaxParticles").IntegerIn(1, 100000);
    return p;
}

// Reads one crash tween. Kind stays a string in TweenDef, so this is the place that holds it to
// the three known names; code that compares the string later depends on that.
TweenDef ReadTween(const JsonNode& node) {
    TweenDef t;
    if (!node.ExpectObject({"Kind", "Tag", "Delay", "Duration", "Loop", "Curve", "From", "To"})) return t;
    const JsonNode kind = node.Field("Kind");
    t.Kind = kind.String();
    if (kind.Ok() && t.Kind != "PositionLocal" && t.Kind != "Rotation" && t.Kind != "Scale") {
        kind.Fail("expected one of PositionLocal, Rotation, Scale");
    }
    t.Tag = node.Field("Tag").IntegerIn(0, 6);
    t.Delay = node.Field("Delay").NonNegativeNumber();
    // 0 is accepted here, unlike the Duration of a particle effect or a sound, which must be
    // positive.
    t.Duration = node.Field("Duration").NonNegativeNumber();
    t.Loop = node.Field("Loop").Boolean();
    t.Curve = ReadAnimationCurve(node.Field("Curve"));
    t.From = node.Field("From").Vec3();
    t.To = node.Field("To").Vec3();
    return t;
}

// Clip is kept exactly as written, relative to the assets folder. `folder` serves the check only
// and is not joined to the stored name.
SoundDef ReadSound(const JsonNode& node, const fs::path& folder) {
    SoundDef s;
    if (!node.ExpectObject({"Clip", "VolumeScale", "Duration"})) return s;
    const JsonNode clip = node.Field("Clip");
    s.Clip = clip.NonEmptyString();
    CheckClip(clip, s.Clip, folder);
    s.VolumeScale = node.Field("VolumeScale").NumberIn(0.0f, 4.0f);
    s.Duration = node.Field("Duration").PositiveNumber();
    return s;
}

// The menu and run loops are required, the layer over the run loop is not. Without it RunIntense
// keeps its empty Clip, which is how the rest of the game can tell that there is none.
MusicDef ReadMusic(const JsonNode& node, const fs::path& folder) {
    MusicDef m;
    if (!node.ExpectObject({"Menu", "Run", "RunIntense", "RunIntenseFullAtLevel", "Volume", "CrossfadeSeconds"})) {
        return m;
    }
    m.Menu = ReadSound(node.Field("Menu"), folder);
    m.Run = ReadSound(node.Field("Run"), folder);
    const JsonNode layer = node.OptionalField("RunIntense");
    if (layer.Present()) {
        m.RunIntense = ReadSound(layer, folder);
        // The layer restarts with the run loop and must end with it to stay in step.
        const JsonNode duration = layer.Field("Duration");
        // The tolerance of a millisecond allows for rounded figures: lengths of 32 and 32.0005
        // seconds pass, 32 and 32.01 do not. node.Ok() comes first so that no comparison is made
        // with a Duration that could not be read.
        if (node.Ok() && std::abs(m.RunIntense.Duration - m.Run.Duration) > 0.001f) {
            duration.Fail("expected the Duration of the Run loop (" + Short(m.Run.Duration) +
                          "), so the layer stays in step with it");
        }
    }
    const JsonNode fullAt = node.OptionalField("RunIntenseFullAtLevel");
    // Independent of RunIntense: the level is read whenever it is given and otherwise keeps the
    // default of 3.
    if (fullAt.Present()) m.RunIntenseFullAtLevel = fullAt.IntegerIn(1, 100);
    m.Volume = node.Field("Volume").NumberIn(0.0f, 1.0f);
    m.CrossfadeSeconds = node.Field("CrossfadeSeconds").NumberIn(0.0f, 10.0f);
    return m;
}

ViewpointDef ReadViewpoint(const JsonNode& node) {
    ViewpointDef v;
    if (!node.ExpectObject({"Position", "Rotation"})) return v;
    v.Position = node.Field("Position").Vec3();
    v.Rotation = node.Field("Rotation").Vec3();
    return v;
}

// Reads one decoration. Kind decides which of the other fields are read; keys belonging to a
// different Kind are not looked at here, and their fields keep the defaults of DecorationDef.
DecorationDef ReadDecoration(const JsonNode& node, const GameDefinitions& game) {
    DecorationDef d;
    if (!node.ExpectObject({"Template", "Node", "Kind", "Colors", "Materials", "RotateX", "RotateY", "RotateZ",
                            "RotateOnEnable", "RotateOnAwake", "MinY", "MaxY", "Speed", "FreezeX", "FreezeY",
                            "FreezeZ"})) {
        return d;
    }
    const JsonNode templ = node.Field("Template");
    d.Template = templ.NonEmptyString();
    RequireTemplate(templ, d.Template, game);
    const JsonNode nodeName = node.Field("Node");
    d.Node = nodeName.String();
    // "" is the model's root; any other name must be a node of the template.
    const auto model = game.templates.find(d.Template);
    // An unknown template has been reported above, so the node is searched for only when there is
    // a model to search.
    if (nodeName.Ok() && !d.Node.empty() && model != game.templates.end() && !HasNode(model->second, d.Node)) {
        nodeName.Fail("expected \"\" or the name of a node of the template");
    }
    const JsonNode kind = node.Field("Kind");
    d.Kind = kind.String();
    // An absent flag leaves its entry false. What an index means depends on Kind: entry 0 is
    // RotateX for RandomRotation but FreezeX for FreezePosition, so Flags must be read together
    // with Kind.
    const auto flag = [&](const char* key, int index) {
        const JsonNode f = node.OptionalField(key);
        if (f.Present()) d.Flags[index] = f.Boolean();
    };
    if (d.Kind == "RandomColor") {
        const JsonNode colors = node.Field("Colors");
        // At least one colour is asked for, because a random choice from an empty list has no
        // answer. The materials below follow the same rule.
        if (colors.ExpectArray(1)) {
            for (std::size_t i = 0; i < colors.Size(); ++i) d.Colors.push_back(colors.Element(i).ColorValue());
        }
    } else if (d.Kind == "RandomMaterial") {
        const JsonNode materials = node.Field("Materials");
        if (materials.ExpectArray(1)) {
            for (std::size_t i = 0; i < materials.Size(); ++i) {
                const JsonNode m = materials.Element(i);
                d.Materials.push_back(m.NonEmptyString());
                if (m.Ok() && game.materials.count(d.Materials.back()) == 0) m.Fail("expected the name of a material");
            }
        }
    } else if (d.Kind == "RandomRotation") {
        flag("RotateX", 0);
        flag("RotateY", 1);
        flag("RotateZ", 2);
        flag("RotateOnEnable", 3);
        flag("RotateOnAwake", 4);
    } else if (d.Kind == "SimpleRotation") {
        d.MinY = node.Field("MinY").NumberIn(0.0f, 360.0f);
        d.MaxY = node.Field("MaxY").NumberIn(0.0f, 360.0f);
        d.Speed = node.Field("Speed").Number();
    } else if (d.Kind == "FreezePosition") {
        flag("FreezeX", 0);
        flag("FreezeY", 1);
        flag("FreezeZ", 2);
    } else if (kind.Ok()) {
        // A Kind that is missing or not a string has been reported already; this message is for
        // one that was read but is unknown.
        kind.Fail("expected one of RandomColor, RandomMaterial, RandomRotation, SimpleRotation, FreezePosition");
    }
    return d;
}

// Fills the sections one after the other. A section that is not the expected object is skipped and
// the following ones are still read, so the order of the blocks matters only where a check needs
// values read before it.
LoadResult<SceneDefs> Load(JsonReader& reader, const JsonNode& root, const GameDefinitions& game,
                           const fs::path& folder) {
    SceneDefs defs;
    if (root.ExpectObject({"drum", "hero", "run", "score", "Gem", "ObstacleCrash", "sounds", "music", "camera", "fog",
                           "Shadow", "Dust", "decorations"})) {
        const JsonNode camera = root.Field("camera");
        if (camera.ExpectObject({"MovementSmooth", "FieldOfView", "Menu", "Game", "Shop"})) {
            defs.camera.MovementSmooth = camera.Field("MovementSmooth").PositiveNumber();
            defs.camera.FieldOfView = camera.Field("FieldOfView").NumberIn(10.0f, 120.0f);
            defs.camera.Menu = ReadViewpoint(camera.Field("Menu"));
            defs.camera.Game = ReadViewpoint(camera.Field("Game"));
            defs.camera.Shop = ReadViewpoint(camera.Field("Shop"));
        }
        const JsonNode fog = root.Field("fog");
        if (fog.ExpectObject({"Start", "End"})) {
            defs.fog.Start = fog.Field("Start").NonNegativeNumber();
            defs.fog.End = fog.Field("End").PositiveNumber();
            // Equal values are refused as well, since they would leave the fog no distance over
            // which to build up.
            if (fog.Ok() && defs.fog.End <= defs.fog.Start) fog.Field("End").Fail("expected End beyond Start");
        }
        const JsonNode shadow = root.Field("Shadow");
        defs.Shadow = shadow.NonEmptyString();
        RequireTemplate(shadow, defs.Shadow, game);
        defs.Dust = ReadParticles(root.Field("Dust"));
        const JsonNode decorations = root.Field("decorations");
        if (decorations.ExpectArray()) {
            for (std::size_t i = 0; i < decorations.Size(); ++i) {
                defs.decorations.push_back(ReadDecoration(decorations.Element(i), game));
            }
        }
        const JsonNode drum = root.Field("drum");
        if (drum.ExpectObject({"NumPaths", "Radius", "PathElementWidth", "AccelerationDuration", "AccelerationCurve"})) {
            // 1000 is only the outer limit; CheckDrum lowers it to what half the drum can hold at
            // the cell angle of this file.
            defs.drum.NumPaths = drum.Field("NumPaths").IntegerIn(1, 1000);
            defs.drum.Radius = drum.Field("Radius").PositiveNumber();
            defs.drum.PathElementWidth = drum.Field("PathElementWidth").PositiveNumber();
            defs.drum.AccelerationDuration = drum.Field("AccelerationDuration").NonNegativeNumber();
            defs.drum.AccelerationCurve = ReadAnimationCurve(drum.Field("AccelerationCurve"));
            // Comes after the drum's fields because it weighs them against one another.
            CheckDrum(drum, defs.drum, game);
        }
        const JsonNode hero = root.Field("hero");
        if (hero.ExpectObject({"Position", "ChangeLaneDuration", "ChangeLaneAnimationCurve", "ChangeLaneRotDuration",
                               "ChangeLaneRotAnimationCurve", "RotationAnimationCurve", "Models", "DustColors",
                               "Explosion"})) {
            defs.hero.Position = hero.Field("Position").Vec3();
            defs.hero.ChangeLaneDuration = hero.Field("ChangeLaneDuration").PositiveNumber();
            defs.hero.ChangeLaneAnimationCurve = ReadAnimationCurve(hero.Field("ChangeLaneAnimationCurve"));
            defs.hero.ChangeLaneRotDuration = hero.Field("ChangeLaneRotDuration").PositiveNumber();
            defs.hero.ChangeLaneRotAnimationCurve = ReadAnimationCurve(hero.Field("ChangeLaneRotAnimationCurve"));
            defs.hero.RotationAnimationCurve = ReadAnimationCurve(hero.Field("RotationAnimationCurve"));
            const JsonNode models = hero.Field("Models");
            // Entry i belongs to hero i of charactersShopData, so a list of another length would
            // leave heroes without a model or models without a hero.
            if (models.ExpectArray() && models.Size() != game.charactersShopData.size()) {
                models.Fail("expected one model per hero (" + std::to_string(game.charactersShopData.size()) + ")");
            }
            // models.Ok() is asked before each entry, so a wrong count keeps the loop from
            // starting.
            for (std::size_t i = 0; models.Ok() && i < models.Size(); ++i) {
                const JsonNode model = models.Element(i);
                defs.hero.Models.push_back(model.NonEmptyString());
                RequireTemplate(model, defs.hero.Models.back(), game);
            }
            const JsonNode dust = hero.Field("DustColors");
            const std::size_t heroes = game.charactersShopData.size();
            // The same pairing by position as in Models, with its own message, because a colour
            // list is easily forgotten when a hero is added.
            if (dust.ExpectArray() && dust.Size() != heroes) {
                dust.Fail("expected one colour per hero (" + std::to_string(heroes) + "), in the order of Models");
            }
            for (std::size_t i = 0; dust.Ok() && i < dust.Size(); ++i) {
                defs.hero.DustColors.push_back(dust.Element(i).ColorValue());
            }
            defs.hero.Explosion = ReadParticles(hero.Field("Explosion"));
        }
        const JsonNode run = root.Field("run");
        if (run.ExpectObject({"ResumeCountdown", "ContinueGrace"})) {
            // 0 is within the range of both fields, so a scene can do without the countdown or
            // without the grace time.
            defs.run.ResumeCountdown = run.Field("ResumeCountdown").NumberIn(0.0f, 10.0f);
            defs.run.ContinueGrace = run.Field("ContinueGrace").NumberIn(0.0f, 10.0f);
        }
        const JsonNode score = root.Field("score");
        if (score.ExpectObject({"PointsToAddOnNewPath", "PointsFactorToLevelUp"})) {
            defs.PointsToAddOnNewPath = score.Field("PointsToAddOnNewPath").PositiveInteger();
            defs.PointsFactorToLevelUp = score.Field("PointsFactorToLevelUp").PositiveInteger();
        }
        const JsonNode gem = root.Field("Gem");
        defs.Gem = gem.NonEmptyString();
        RequireTemplate(gem, defs.Gem, game);
        const JsonNode crash = root.Field("ObstacleCrash");
        // No minimum is given, so an empty list is allowed and obstacles then get no crash tween.
        if (crash.ExpectArray()) {
            for (std::size_t i = 0; i < crash.Size(); ++i) defs.ObstacleCrash.push_back(ReadTween(crash.Element(i)));
        }
        const JsonNode sounds = root.Field("sounds");
        if (sounds.ExpectObject({"ButtonClick", "GemObtained", "GameOver", "Error", "Tap", "LevelUp", "NewBest"})) {
            defs.ButtonClick = ReadSound(sounds.Field("ButtonClick"), folder);
            defs.GemObtained = ReadSound(sounds.Field("GemObtained"), folder);
            defs.GameOver = ReadSound(sounds.Field("GameOver"), folder);
            defs.Error = ReadSound(sounds.Field("Error"), folder);
            defs.Tap = ReadSound(sounds.Field("Tap"), folder);
            defs.LevelUp = ReadSound(sounds.Field("LevelUp"), folder);
            defs.NewBest = ReadSound(sounds.Field("NewBest"), folder);
        }
        defs.music = ReadMusic(root.Field("music"), folder);
    }
    // The helpers above return no status of their own, so this test is what turns any of their
    // complaints into a failed load.
    if (!reader.Ok()) return LoadResult<SceneDefs>::Failure(reader.Error());
    return LoadResult<SceneDefs>::Success(std::move(defs));
}

}  // namespace

// Half the cell and the radius form a right triangle, so half the angle is atan(width / 2 /
// radius). The factor 114.59156 is 360 / pi: it doubles that half and turns radians into degrees.
// For width 1 and radius 20, atan(0.025) is about 0.024995, which gives 2.864 degrees. `radius`
// must be above 0.
float DrumCellAngle(float width, float radius) { return std::atan(width * 0.5f / radius) * 114.59156f; }

LoadResult<SceneDefs> LoadSceneDefs(const std::filesystem::path& file, const GameDefinitions& game) {
    JsonReader reader(file.string());
    const JsonNode root = reader.ParseFile(file);
    if (!reader.Ok()) return LoadResult<SceneDefs>::Failure(reader.Error());
    // A bare file name has no parent path. "." stands for its folder then, because CheckClip takes
    // an empty folder as unknown and would skip the look at the disk.
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    return Load(reader, root, game, folder);
}

LoadResult<SceneDefs> LoadSceneDefsFromText(std::string_view text, const std::string& fileName,
                                            const GameDefinitions& game, const std::filesystem::path& assetsFolder) {
    JsonReader reader(fileName);
    const JsonNode root = reader.Parse(text);
    if (!reader.Ok()) return LoadResult<SceneDefs>::Failure(reader.Error());
    return Load(reader, root, game, assetsFolder);
}

}  // namespace Nuvra::Games::Rolvex
