/*
 * Checks encryption, decryption and the digest against a fixture of clear and stored texts, then
 * feeds decryption texts that it must refuse. The helper's settings are shared by all callers, so
 * the fixture class configures them again before each test, and tests that switch the pass phrase
 * depend on that. Refusal shows as an empty optional, not as an exception.
 */
#include "foundation/EncryptionHelper.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/SaveFixture.h"
#include "platform/crypto/Base64.h"

namespace Nuvra::Utils {
namespace {
using Tests::SaveFixture;

class EncryptionHelperTest : public ::testing::Test {
protected:
    void SetUp() override { SaveFixture::Configure(); }
};

TEST_F(EncryptionHelperTest, MatchesTheIndependentlyMadeFixture) {
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(SaveFixture::Get().cases.empty());
    for (const auto& c : SaveFixture::Get().cases) {
        EXPECT_EQ(EncryptionHelper::Encrypt(c.clear), c.stored) << c.clear;
        EXPECT_EQ(EncryptionHelper::Decrypt(c.stored), c.clear) << c.clear;
        EXPECT_EQ(EncryptionHelper::Digest(c.stored), c.digest) << c.clear;
    }
}

TEST_F(EncryptionHelperTest, TheDigestChangesWithAnyCharacterOfTheStoredText) {
    const std::string stored = SaveFixture::Get().cases.front().stored;
    const std::string digest = EncryptionHelper::Digest(stored);
    ASSERT_EQ(digest.size(), 64u);
    for (std::size_t at = 0; at < stored.size(); ++at) {
        std::string changed = stored;
        // The new character must differ from the old one: 'A' becomes 'B' and the rest become 'A'.
        changed[at] = changed[at] == 'A' ? 'B' : 'A';
        EXPECT_NE(EncryptionHelper::Digest(changed), digest) << "character " << at;
    }
    std::string urlDecoded = stored;
    std::replace(urlDecoded.begin(), urlDecoded.end(), '+', ' ');
    EXPECT_EQ(EncryptionHelper::Digest(urlDecoded), digest) << "spaces read as '+', as Decrypt reads them";
    EncryptionHelper::Configure("another pass phrase", SaveFixture::Get().salt);
    EXPECT_NE(EncryptionHelper::Digest(stored), digest) << "keyed by the settings";
}

TEST_F(EncryptionHelperTest, ReadsSpacesAsPlus) {
    int withPlus = 0;
    for (const auto& c : SaveFixture::Get().cases) {
        // A text without '+' would come out of the replacement unchanged and prove nothing, hence
        // the count that must end above zero.
        if (c.stored.find('+') == std::string::npos) continue;
        ++withPlus;
        std::string urlDecoded = c.stored;
        std::replace(urlDecoded.begin(), urlDecoded.end(), '+', ' ');
        EXPECT_EQ(EncryptionHelper::Decrypt(urlDecoded), c.clear) << c.clear;
    }
    ASSERT_GT(withPlus, 0) << "regenerate the fixture: no stored text holds a '+'";
}

TEST_F(EncryptionHelperTest, DecryptRejectsTextsItDidNotMake) {
    EncryptionHelper::Configure("another pass phrase", SaveFixture::Get().salt);
    // Long, so a wrong key's garbage cannot pass as UTF-16 by luck.
    const std::string otherKey = EncryptionHelper::Encrypt(std::string(600, 'x'));
    // The fixture's settings have to be back before the cases run, or the text made with the other
    // pass phrase would decrypt.
    SaveFixture::Configure();
    const std::string good = SaveFixture::Get().cases.front().stored;

    // The cases fail at successive stages. Twenty bytes are not a multiple of the 16-byte block,
    // three plain bytes cannot be UTF-16, and 3c d8 is the high surrogate 0xD83C with no low one
    // after it.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"not Base64", "this is not base64!"},
        {"cut short", good.substr(0, good.size() - 4)},
        {"another key", otherKey},
        {"not whole blocks", Platform::Base64::Encode(Platform::Bytes(20, 7))},
        {"bad padding", SaveFixture::StoredWithBadPadding()},
        {"odd byte count", SaveFixture::StoredFromPlainBytes({0x41, 0x00, 0x42})},
        {"unpaired surrogate", SaveFixture::StoredFromPlainBytes({0x41, 0x00, 0x3c, 0xd8})},
    };
    for (const auto& [name, text] : cases) EXPECT_EQ(EncryptionHelper::Decrypt(text), std::nullopt) << name;
}

}  // namespace
}  // namespace Nuvra::Utils
