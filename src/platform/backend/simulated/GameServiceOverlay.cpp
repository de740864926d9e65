/*
 * Draws each screen as a fresh tree of UI objects under one canvas and destroys that tree when the
 * screen is hidden. Each Show call goes through Open, which closes the screen before it, builds
 * the backdrop, sheet and bar, and returns the empty list area. The Show call then stacks entries
 * downwards in that area, carrying a running `top` in canvas units. The close button, a tap on the
 * backdrop, the back key and Close all end in the same Hide. Only a weak reference to the canvas
 * is kept, so whether a screen is showing is read from the canvas object itself.
 */
#include "platform/backend/simulated/GameServiceOverlay.h"

#include <algorithm>
#include <cstdio>

#include "platform/backend/simulated/ServiceUi.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/events/Delegate.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerTrigger.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Nuvra::Platform::Services {

namespace {

using ServiceUi::Band;
using ServiceUi::Edges;
using ServiceUi::Inset;
using ServiceUi::Palette;
using ServiceUi::TextStyle;

// Canvas units. The reference area is 1080 wide and 1920 tall and always on screen.
constexpr float kSheetWidth = 1016.0f;
constexpr float kSheetMargin = 32.0f;
constexpr float kBarHeight = 176.0f;
constexpr float kSide = 40.0f;
// Comes to 1678 units, the last 2 being the divider under the bar. ShowLeaderboards measures
// boards against it, while MaxRows and MaxAchievements are fixed counts that must fit it by
// themselves: seven achievements end at 16 + 7 * 232 = 1640. Check both limits after changing a
// height here.
constexpr float kListHeight = 1920.0f - 2.0f * kSheetMargin - kBarHeight - 2.0f;

// The board's columns: the rank's edges from the list's left edge, the player's from its
// left edge and its right edge, the score's left edge from the list's right edge.
constexpr float kRankLeft = 32.0f, kRankRight = 172.0f;
// The player's right edge and the score's left edge are both measured from the right, so 452 must
// stay above 440. On the 1016-wide sheet the player column ends at 564 and the score column starts
// at 576.
constexpr float kPlayerLeft = 196.0f, kPlayerRight = 452.0f;
constexpr float kScoreLeft = 440.0f;
constexpr float kColumnsHeight = 88.0f;
constexpr float kRowHeight = 112.0f;
constexpr float kBoardNameHeight = 88.0f;

constexpr float kItemHeight = 232.0f;
constexpr float kBadge = 112.0f;
// The badge's right edge, 40 + 112, plus a space of 32.
constexpr float kItemText = 184.0f;

// Icons of the icon font.
constexpr const char* kBackIcon = "\uF060";
constexpr const char* kTrophyIcon = "\uF091";
constexpr const char* kLockIcon = "\uF023";

// Hides the screen on the back key. The key of the frame that opened it
// belongs to whoever opened it.
class OverlayKeys final : public Behaviour {
public:
    std::uint64_t shownInFrame = 0;

protected:
    // A key press reads as down for its whole frame, so without the frame test the press that
    // opened the screen could also close it. The press is marked as taken so that the game does
    // not act on it too.
    void Update() override {
        if (Time::FrameCount() != shownInFrame && Input::GetKeyDown(KeyCode::Escape)) {
            ServiceUi::TakeBackKey();
            Hide(GetGameObject());
        }
    }

public:
    // Switching the object off takes effect at once: Root() tests ActiveSelf, so the screen counts
    // as closed as soon as this returns, whenever the destruction itself is carried out.
    static void Hide(GameObject& root) {
        root.SetActive(false);
        GameObject::Destroy(&root);
    }
};

// Wrapping and ellipsis keep the defaults of TextStyle; a caller that needs them different sets
// them on the result.
TextStyle Style(int size, FontFace face, const Color& color, HorizontalAlign horizontal = HorizontalAlign::Left) {
    TextStyle style;
    style.size = size;
    style.face = face;
    style.color = color;
    style.horizontal = horizontal;
    return style;
}

// A band from `left` in from the parent's right edge to `right` in from it.
Edges RightColumn(float top, float height, float left, float right) {
    // Both anchors sit on the parent's top right corner and y points up, so every distance is
    // negated. `left` must be the larger of the two: 440 and 40 give a score column 400 wide that
    // ends 40 short of the edge.
    return {{1.0f, 1.0f}, {1.0f, 1.0f}, {-left, -top - height}, {-right, -top}};
}
// A band from `left` to `right`, both from the parent's left edge.
Edges LeftColumn(float top, float height, float left, float right) {
    // Here `right` must be the larger, the reverse of RightColumn: 32 and 172 give a rank column
    // 140 wide.
    return {{0.0f, 1.0f}, {0.0f, 1.0f}, {left, -top - height}, {right, -top}};
}

// The headings use the same column constants as AddRow, which is what keeps them above their
// values. `top` is relative to `list`, which is the whole list or one board's section.
void AddColumns(GameObject& list, float top) {
    GameObject* columns = ServiceUi::MakeArea("Columns", list, Band(top, kColumnsHeight));
    const TextStyle soft = Style(30, FontFace::Ui, Palette::OnSurfaceSoft);
    TextStyle rank = soft;
    rank.horizontal = HorizontalAlign::Center;
    TextStyle score = soft;
    score.horizontal = HorizontalAlign::Right;
    ServiceUi::MakeText("Rank", *columns, LeftColumn(0.0f, kColumnsHeight, kRankLeft, kRankRight), "RANK", rank);
    ServiceUi::MakeText("Player", *columns, Band(0.0f, kColumnsHeight, kPlayerLeft, kPlayerRight), "PLAYER", soft);
    ServiceUi::MakeText("Score", *columns, RightColumn(0.0f, kColumnsHeight, kScoreLeft, kSide), "SCORE", score);
}

// The index only names the object, and it starts at 0 again in each board's section. The rank is
// shown as given in the row, not worked out from the index.
void AddRow(GameObject& list, std::size_t index, float top, const GameServiceOverlay::Row& row) {
    GameObject* line = ServiceUi::MakeArea("Row " + std::to_string(index), list, Band(top, kRowHeight));
    if (row.Own) ServiceUi::MakePanel("Highlight", *line, Inset(16.0f, 8.0f, 16.0f, 8.0f), Palette::AccentSoft, 24.0f);
    const Color& ink = row.Own ? Palette::Accent : Palette::OnSurface;
    // A gap reads as a vertical ellipsis in the rank column.
    ServiceUi::MakeText("Rank", *line, LeftColumn(0.0f, kRowHeight, kRankLeft, kRankRight),
                        row.Gap ? "\u22EE" : row.Rank,
                        Style(44, FontFace::Ui, row.Gap ? Palette::OnSurfaceSoft : ink, HorizontalAlign::Center));
    // A gap has no player or score to show; those fields are not read.
    if (row.Gap) return;
    ServiceUi::MakeText("Player", *line, Band(0.0f, kRowHeight, kPlayerLeft, kPlayerRight), row.Player,
                        Style(44, row.Own ? FontFace::Ui : FontFace::System, ink));
    ServiceUi::MakeText("Score", *line, RightColumn(0.0f, kRowHeight, kScoreLeft, kSide), row.Score,
                        Style(44, FontFace::Ui, ink, HorizontalAlign::Right));
}

// Stands in for the entries when there is nothing to list. The text may be a whole sentence, so it
// wraps inside a band 200 tall.
void AddNote(GameObject& list, const std::string& note) {
    TextStyle style = Style(44, FontFace::System, Palette::OnSurfaceSoft, HorizontalAlign::Center);
    style.wrap = true;
    ServiceUi::MakeText("Note", list, Band(240.0f, 200.0f, 2.0f * kSide, 2.0f * kSide), note, style);
}

// The line is 80 tall. ShowLeaderboards sets aside the same 80 when it decides what fits, so the
// two numbers must change together.
void AddMore(GameObject& list, float top, std::size_t count, const char* what) {
    ServiceUi::MakeText("More", list, Band(top, 80.0f, kSide, kSide),
                        "and " + std::to_string(count) + " more " + what,
                        Style(36, FontFace::System, Palette::OnSurfaceSoft, HorizontalAlign::Center));
}

// Rows of `rows` from `top`, at most `limit` of them; returns the top below the last.
float AddRows(GameObject& list, const std::vector<GameServiceOverlay::Row>& rows, std::size_t limit, float top) {
    for (std::size_t i = 0; i < std::min(rows.size(), limit); ++i) {
        AddRow(list, i, top, rows[i]);
        top += kRowHeight;
    }
    // ShowLeaderboard puts its "More" line at this height. ShowLeaderboards ignores it, having
    // worked out each section's height beforehand.
    return top;
}

// Whole numbers are shown without a decimal and others with one: 50 gives "50%", 33.333 gives
// "33.3%", and 142 is held to "100%".
std::string PercentText(double percent) {
    const double clamped = std::clamp(percent, 0.0, 100.0);
    char text[16];
    // Equal to its own truncation means a whole number. The clamp comes first, so the value fits
    // an int.
    if (clamped == static_cast<double>(static_cast<int>(clamped))) {
        std::snprintf(text, sizeof text, "%d%%", static_cast<int>(clamped));
    } else {
        std::snprintf(text, sizeof text, "%.1f%%", clamped);
    }
    return text;
}

// The unlock date alone decides between the two looks. An item at 100 percent without a date still
// gets the lock, the bar and the percentage.
void AddAchievement(GameObject& list, std::size_t index, float top, const GameServiceOverlay::Achievement& item) {
    GameObject* entry = ServiceUi::MakeArea("Item " + std::to_string(index), list, Band(top, kItemHeight));
    const bool unlocked = !item.UnlockedOn.empty();
    // Centred on the entry's height: the badge spans 40 to 152 across and 56 either way from the
    // middle. The corner radius of half its side makes it a circle.
    const Edges badgeEdges{{0.0f, 0.5f}, {0.0f, 0.5f}, {kSide, -kBadge * 0.5f}, {kSide + kBadge, kBadge * 0.5f}};
    Image* badge = ServiceUi::MakePanel("Badge", *entry, badgeEdges, unlocked ? Palette::Accent : Palette::Track,
                                        kBadge * 0.5f);
    badge->SetRaycastTarget(false);
    TextStyle icon = Style(52, FontFace::Icons, unlocked ? Palette::Surface : Palette::OnSurfaceSoft,
                           HorizontalAlign::Center);
    // The icon is a single glyph, so there is nothing to shorten; cutting it would leave dots in
    // place of the icon.
    icon.ellipsis = false;
    ServiceUi::MakeText("Icon", badge->GetGameObject(), Inset(0.0f, 0.0f, 0.0f, 0.0f),
                        unlocked ? kTrophyIcon : kLockIcon, icon);

    ServiceUi::MakeText("Name", *entry, Band(32.0f, 60.0f, kItemText, kSide), item.Name,
                        Style(44, FontFace::Ui, Palette::OnSurface));
    ServiceUi::MakeText("Goal", *entry, Band(96.0f, 52.0f, kItemText, kSide), item.Goal,
                        Style(36, FontFace::System, Palette::OnSurfaceSoft));
    // The unlock line takes the place of the bar and percentage, which would lie in the same strip
    // of the entry.
    if (unlocked) {
        ServiceUi::MakeText("Unlocked", *entry, Band(154.0f, 48.0f, kItemText, kSide), "Unlocked " + item.UnlockedOn,
                            Style(32, FontFace::Ui, Palette::Accent));
        return;
    }
    // Bar and percentage share a middle line: 171 + 7 and 154 + 24 are both 178. The bar stops 160
    // from the right edge and the percentage starts at 136, leaving 24 between them.
    Image* track = ServiceUi::MakePanel("Bar", *entry, Band(171.0f, 14.0f, kItemText, 160.0f), Palette::Track, 7.0f);
    track->SetRaycastTarget(false);
    const float share = static_cast<float>(std::clamp(item.Progress, 0.0, 100.0) / 100.0);
    // At zero there is no "Fill" object at all, so code that looks for it by name must expect
    // none.
    if (share > 0.0f) {
        // The fill is anchored to a share of the track instead of given a width, so it follows the
        // track's size. On a track of 1016 - 184 - 160 = 672 units, 25 percent fills 168.
        Image* fill = ServiceUi::MakePanel("Fill", track->GetGameObject(), {{0.0f, 0.0f}, {share, 1.0f}, {}, {}},
                                           Palette::Accent, 7.0f);
        fill->SetRaycastTarget(false);
    }
    ServiceUi::MakeText("Percent", *entry, RightColumn(154.0f, 48.0f, 136.0f, kSide), PercentText(item.Progress),
                        Style(32, FontFace::Ui, Palette::OnSurfaceSoft, HorizontalAlign::Right));
}

}  // namespace

// The canvas is not owned through the weak reference, so without this it would stay on screen
// after the overlay is gone.
GameServiceOverlay::~GameServiceOverlay() { Close(); }

// The returned area belongs to the new canvas and is only good until that canvas is hidden, so
// callers fill it at once and do not keep it.
GameObject& GameServiceOverlay::Open(const std::string& title, const std::string& subtitle) {
    Close();
    GameObject* root = ServiceUi::MakeCanvas("GameServiceOverlay", ServiceUi::OverlaySortOrder);
    root->AddComponent<OverlayKeys>()->shownInFrame = Time::FrameCount();
    ServiceUi::RegisterScreen(*root);
    root_ = root;

    // A tap that lands beside the sheet closes the screen; the sheet catches its own taps.
    Image* backdrop = ServiceUi::MakePanel("Backdrop", *root, Inset(0.0f, 0.0f, 0.0f, 0.0f), Palette::Scrim);
    // The handlers here and on the close button capture the canvas object, not the overlay. They
    // sit on objects inside that canvas, and they leave root_ as it is; Root() notices the change.
    auto* outside = backdrop->GetGameObject().AddComponent<PointerTrigger>();
    outside->OnPointerClick.Subscribe(Delegate<void(const PointerEventData&)>::FromCallable(
        [root](const PointerEventData&) { OverlayKeys::Hide(*root); }));

    // Anchored to the middle across and stretched from bottom to top: the width stays 1016 on any
    // screen, while the height is the screen's less 32 at each end.
    const Edges sheetEdges{{0.5f, 0.0f}, {0.5f, 1.0f}, {-kSheetWidth * 0.5f, kSheetMargin},
                           {kSheetWidth * 0.5f, -kSheetMargin}};
    Image* sheet = ServiceUi::MakePanel("Panel", *root, sheetEdges, Palette::Surface, 36.0f);
    sheet->SetShadow({{0.0f, 0.0f, 0.0f, 0.35f}, 48.0f, {0.0f, -12.0f}});
    GameObject& panel = sheet->GetGameObject();

    GameObject* bar = ServiceUi::MakeArea("Bar", panel, Band(0.0f, kBarHeight));
    const Edges closeEdges{{0.0f, 0.5f}, {0.0f, 0.5f}, {24.0f, -64.0f}, {152.0f, 64.0f}};
    Button* close = ServiceUi::MakeIconButton("Close", *bar, closeEdges, kBackIcon);
    close->OnClick.Subscribe(Delegate<void()>::FromCallable([root] { OverlayKeys::Hide(*root); }));
    // Without a subtitle the title is centred in the bar: 52 + 72 / 2 = 88, half of 176. With one
    // it moves up to span 30 to 102, just above the subtitle at 104.
    const float titleTop = subtitle.empty() ? 52.0f : 30.0f;
    ServiceUi::MakeText("Title", *bar, Band(titleTop, 72.0f, 176.0f, kSide), title,
                        Style(54, FontFace::Ui, Palette::OnSurface));
    if (!subtitle.empty()) {
        ServiceUi::MakeText("Subtitle", *bar, Band(104.0f, 48.0f, 176.0f, kSide), subtitle,
                            Style(34, FontFace::System, Palette::OnSurfaceSoft));
    }
    Image* divider = ServiceUi::MakePanel("Divider", panel, Band(kBarHeight, 2.0f), Palette::Divider);
    divider->SetRaycastTarget(false);
    return *ServiceUi::MakeArea("List", panel, Inset(0.0f, 0.0f, 0.0f, kBarHeight + 2.0f));
}

void GameServiceOverlay::ShowLeaderboard(const Board& board) {
    GameObject& list = Open(board.Name, "All time \u00B7 Everyone");
    if (board.Rows.empty()) {
        AddNote(list, board.Note);
        return;
    }
    AddColumns(list, 16.0f);
    // Past the limit one more row is given up to make room for the "More" line. Twelve rows are
    // all shown; thirteen become eleven and "and 2 more rows".
    const std::size_t shown = board.Rows.size() > MaxRows ? MaxRows - 1 : board.Rows.size();
    const float bottom = AddRows(list, board.Rows, shown, 16.0f + kColumnsHeight);
    if (shown < board.Rows.size()) AddMore(list, bottom, board.Rows.size() - shown, "rows");
}

// Boards are limited by height, not by number, since their row counts differ. They are placed in
// the given order up to the first that does not fit; a shorter one after it is not tried, so the
// number left out is simply the rest.
void GameServiceOverlay::ShowLeaderboards(const std::string& title, const std::vector<Board>& boards) {
    GameObject& list = Open(title, "All time \u00B7 Everyone");
    if (boards.empty()) {
        AddNote(list, "No scores yet.");
        return;
    }
    float top = 16.0f;
    std::size_t shown = 0;
    for (const Board& board : boards) {
        const float head = kBoardNameHeight + (board.Rows.empty() ? 0.0f : kColumnsHeight);
        // A board without rows still takes one row's height for its note, 88 + 112 = 200, and has
        // no column headings. With three rows it takes 88 + 88 + 336 = 512.
        const float height = head + kRowHeight * static_cast<float>(std::max<std::size_t>(board.Rows.size(), 1));
        // Unless this is the last board, the line saying how many were left out needs its room too.
        const float more = shown + 1 == boards.size() ? 0.0f : 80.0f;
        // With three-row boards, three fit: the third ends at 16 + 3 * 512 = 1552, and with a
        // fourth waiting the reserved 80 makes 1632, still within 1678. The fourth would end at
        // 2064, so it is left out.
        if (top + height + more > kListHeight) break;
        GameObject* section = ServiceUi::MakeArea("Board " + std::to_string(shown), list, Band(top, height));
        ServiceUi::MakeText("Name", *section, Band(0.0f, kBoardNameHeight, kRankLeft, kSide), board.Name,
                            Style(40, FontFace::Ui, Palette::Accent));
        if (board.Rows.empty()) {
            ServiceUi::MakeText("Note", *section, Band(kBoardNameHeight, kRowHeight, kPlayerLeft, kSide), board.Note,
                                Style(40, FontFace::System, Palette::OnSurfaceSoft));
        } else {
            AddColumns(*section, kBoardNameHeight);
        }
        // Positions inside a section count from the section's own top, so the rows start at
        // `head`, below the name and the headings. For an empty board this adds nothing.
        AddRows(*section, board.Rows, board.Rows.size(), head);
        top += height;
        ++shown;
    }
    if (shown < boards.size()) AddMore(list, top, boards.size() - shown, "boards");
}

void GameServiceOverlay::ShowAchievements(const std::string& title, const std::vector<Achievement>& achievements) {
    std::size_t unlocked = 0;
    // Counts the whole list, including the achievements that the limit below leaves out.
    for (const Achievement& achievement : achievements) unlocked += achievement.UnlockedOn.empty() ? 0 : 1;
    // With no achievements the subtitle is empty, and Open then omits that line and centres the
    // title.
    GameObject& list = Open(title, achievements.empty() ? std::string()
                                                        : std::to_string(unlocked) + " of " +
                                                              std::to_string(achievements.size()) + " unlocked");
    if (achievements.empty()) {
        AddNote(list, "No achievements yet.");
        return;
    }
    // Same rule as for rows: seven are all shown, eight become six and a line for the other two.
    const std::size_t shown =
        achievements.size() > MaxAchievements ? MaxAchievements - 1 : achievements.size();
    float top = 16.0f;
    for (std::size_t i = 0; i < shown; ++i) {
        AddAchievement(list, i, top, achievements[i]);
        top += kItemHeight;
    }
    if (shown < achievements.size()) AddMore(list, top, achievements.size() - shown, "achievements");
}

void GameServiceOverlay::ShowMessage(const std::string& title, const std::string& message) {
    AddNote(Open(title, std::string()), message);
}

// Does nothing to a screen the player has already closed, since Root() is then null. The reference
// is cleared either way.
void GameServiceOverlay::Close() {
    if (GameObject* root = Root()) OverlayKeys::Hide(*root);
    root_ = {};
}

bool GameServiceOverlay::IsShowing() const { return Root() != nullptr; }

// A screen can end without the overlay being told, so three states count as closed: the object is
// gone, it is marked destroyed, or it was only switched off so far.
GameObject* GameServiceOverlay::Root() const {
    GameObject* root = root_.Get();
    return root != nullptr && !root->IsDestroyed() && root->ActiveSelf() ? root : nullptr;
}

}  // namespace Nuvra::Platform::Services
