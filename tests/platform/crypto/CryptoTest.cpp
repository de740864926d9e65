#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/StorageTestSupport.h"
#include "platform/crypto/Aes256Cbc.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/HmacSha256.h"
#include "platform/crypto/Pbkdf2.h"
#include "platform/crypto/Utf16Le.h"

namespace Nuvra::Platform {
namespace {

Bytes FromHex(std::string_view hex) {
    Bytes out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return out;
}

Bytes FromText(std::string_view text) { return Bytes(text.begin(), text.end()); }

// --- Base64 ----------------------------------------------------------------

TEST(Base64, EncodesAndDecodesTheRfc4648Vectors) {
    struct Case {
        Bytes bytes;
        std::string text;
    };
    const std::vector<Case> cases = {
        {FromText(""), ""},           {FromText("f"), "Zg=="},         {FromText("fo"), "Zm8="},
        {FromText("foo"), "Zm9v"},    {FromText("foob"), "Zm9vYg=="},  {FromText("fooba"), "Zm9vYmE="},
        {FromText("foobar"), "Zm9vYmFy"},
        {FromHex("fbff"), "+/8="},  // the two characters beyond letters and digits
        {FromHex("00"), "AA=="},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Base64::Encode(c.bytes), c.text);
        EXPECT_EQ(Base64::Decode(c.text), c.bytes) << c.text;
    }
}

TEST(Base64, RoundTripsEveryByteValue) {
    Bytes all;
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<std::uint8_t>(255 - i));
    const std::string text = Base64::Encode(all);
    EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
    EXPECT_EQ(Base64::Decode(text), all);
}

TEST(Base64, RejectsMalformedText) {
    const std::vector<std::string> bad = {
        "Zg=",        // length not a multiple of four
        "Zg",         // padding left out
        "Zm9v\n",     // line break
        "Zm 9",       // blank
        "Zm9-",       // URL-safe alphabet
        "Zm9_",
        "Z===",       // three padding characters
        "====",
        "Zm8=Zm8=",   // padding before the end
        "Zg=a",
        "Zh==",       // bits under the padding set: not canonical
        "Zm9=",
        "Zm9v\xc3\xa9==",   // a letter outside the alphabet
    };
    for (const std::string& text : bad) EXPECT_EQ(Base64::Decode(text), std::nullopt) << text;
}

// --- PBKDF2-HMAC-SHA1 (RFC 6070) ---------------------------------------------

TEST(Pbkdf2HmacSha1, MatchesTheRfc6070Vectors) {
    struct Case {
        std::string passphrase;
        std::string salt;
        int iterations;
        std::string hex;
    };
    const std::vector<Case> cases = {
        {"password", "salt", 1, "0c60c80f961f0e71f3a9b524af6012062fe037a6"},
        {"password", "salt", 2, "ea6c014dc72d6f8ccd1ed92ace1d41f0d8de8957"},
        {"password", "salt", 4096, "4b007901b765489abead49d926f721d065a429c1"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, "56fa6aa75548099dcc37d7f03425e0c3"},
    };
    for (const Case& c : cases) {
        const Bytes expected = FromHex(c.hex);
        EXPECT_EQ(Pbkdf2HmacSha1(AsBytes(c.passphrase), AsBytes(c.salt), c.iterations, expected.size()), expected)
            << c.passphrase << " x" << c.iterations;
    }
}

TEST(Pbkdf2HmacSha1, DerivesFromAnEmptyPassphraseOrSalt) {
    // An empty view has no pointer at all. The values are Python's hashlib.pbkdf2_hmac.
    EXPECT_EQ(Pbkdf2HmacSha1(ByteView{}, AsBytes("salt"), 2, 20), FromHex("133a4ce837b4d2521ee2bf03e11c71ca794e0797"));
    EXPECT_EQ(Pbkdf2HmacSha1(AsBytes("password"), ByteView{}, 2, 20),
              FromHex("28007d55461ac80ba13cda422e164b8c748ce706"));
}

TEST(Pbkdf2HmacSha1, RefusesZeroIterations) {
    Tests::LogCapture log;
    EXPECT_TRUE(Pbkdf2HmacSha1(AsBytes("password"), AsBytes("salt"), 0, 20).empty());
    EXPECT_EQ(log.Count(LogType::Error), 1u);
}

// --- HMAC-SHA256 (RFC 4231) --------------------------------------------------

TEST(HmacSha256, MatchesTheRfc4231Vectors) {
    struct Case {
        Bytes key;
        std::string message;
        std::string hex;
    };
    const std::vector<Case> cases = {
        {Bytes(20, 0x0b), "Hi There", "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {FromText("Jefe"), "what do ya want for nothing?",
         "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        // A key longer than SHA-256's block is hashed first.
        {Bytes(131, 0xaa), "Test Using Larger Than Block-Size Key - Hash Key First",
         "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
        // Empty views have no pointer at all; the value is Python's hmac module.
        {Bytes{}, "", "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad"},
    };
    for (const Case& c : cases) EXPECT_EQ(HmacSha256(c.key, AsBytes(c.message)), FromHex(c.hex)) << c.message;
}

// --- AES-256-CBC (NIST SP 800-38A, F.2.5 / F.2.6) ----------------------------

const Bytes kKey = FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
const Bytes kIv = FromHex("000102030405060708090a0b0c0d0e0f");
const Bytes kPlain = FromHex(
    "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
    "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
const Bytes kCipher = FromHex(
    "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
    "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b");

TEST(Aes256Cbc, MatchesTheNistVectorAndAddsAPaddingBlock) {
    const Bytes cipher = Aes256Cbc::Encrypt(kKey, kIv, kPlain);
    ASSERT_EQ(cipher.size(), kPlain.size() + Aes256Cbc::kBlockSize);
    EXPECT_EQ(Bytes(cipher.begin(), cipher.begin() + static_cast<std::ptrdiff_t>(kCipher.size())), kCipher);
    EXPECT_EQ(Aes256Cbc::Decrypt(kKey, kIv, cipher), kPlain);
}

TEST(Aes256Cbc, PadsEveryLengthToWholeBlocks) {
    for (std::size_t length : {0u, 1u, 15u, 16u, 17u, 31u}) {
        const Bytes plain(kPlain.begin(), kPlain.begin() + static_cast<std::ptrdiff_t>(length));
        const Bytes cipher = Aes256Cbc::Encrypt(kKey, kIv, plain);
        EXPECT_EQ(cipher.size(), (length / 16 + 1) * 16) << length;
        EXPECT_EQ(Aes256Cbc::Decrypt(kKey, kIv, cipher), plain) << length;
    }
}

TEST(Aes256Cbc, DecryptRejectsBadInput) {
    const Bytes good = Aes256Cbc::Encrypt(kKey, kIv, kPlain);
    struct Case {
        const char* name;
        Bytes key;
        Bytes iv;
        Bytes cipher;
    };
    const std::vector<Case> cases = {
        // The NIST plain text ends in 0x10, which is not a valid PKCS#7 tail.
        {"bad padding", kKey, kIv, kCipher},
        {"empty", kKey, kIv, {}},
        {"not whole blocks", kKey, kIv, Bytes(good.begin(), good.end() - 1)},
        {"short key", Bytes(kKey.begin(), kKey.end() - 1), kIv, good},
        {"long iv", kKey, FromHex("000102030405060708090a0b0c0d0e0f10"), good},
    };
    for (const Case& c : cases) EXPECT_EQ(Aes256Cbc::Decrypt(c.key, c.iv, c.cipher), std::nullopt) << c.name;
}

TEST(Aes256Cbc, DecryptChecksEveryPaddingByte) {
    // One cipher block decrypts to any chosen block under the right IV, since CBC
    // XORs the IV into the block's raw decryption (here the plain text XOR kIv).
    const Bytes plain(kPlain.begin(), kPlain.begin() + 16);
    const Bytes cipher = Aes256Cbc::Encrypt(kKey, kIv, plain);
    ASSERT_EQ(cipher.size(), 32u);
    const Bytes block(cipher.begin(), cipher.begin() + 16);
    struct Case {
        const char* name;
        std::string last;  // the decrypted block, in hex
        std::optional<std::size_t> kept;  // the plain bytes left, nullopt for bad padding
    };
    const std::vector<Case> cases = {
        {"one byte", "00112233445566778899aabbccddee01", 15},
        {"three bytes", "00112233445566778899aabbcc030303", 13},
        {"a whole block", "10101010101010101010101010101010", 0},
        {"zero", "00112233445566778899aabbccddee00", std::nullopt},
        {"longer than a block", "11111111111111111111111111111111", std::nullopt},
        {"an inner byte differs", "00112233445566778899aabbcc020303", std::nullopt},
        {"the block's first byte differs", "0f101010101010101010101010101010", std::nullopt},
    };
    for (const Case& c : cases) {
        const Bytes last = FromHex(c.last);
        Bytes iv(16);
        for (std::size_t i = 0; i < iv.size(); ++i) iv[i] = static_cast<std::uint8_t>(plain[i] ^ kIv[i] ^ last[i]);
        std::optional<Bytes> expected;
        if (c.kept) expected = Bytes(last.begin(), last.begin() + static_cast<std::ptrdiff_t>(*c.kept));
        EXPECT_EQ(Aes256Cbc::Decrypt(kKey, iv, block), expected) << c.name;
    }
}

TEST(Aes256Cbc, EncryptRefusesAWrongKeySize) {
    Tests::LogCapture log;
    EXPECT_TRUE(Aes256Cbc::Encrypt(Bytes(16, 1), kIv, kPlain).empty());
    EXPECT_EQ(log.Count(LogType::Error), 1u);
}

// --- UTF-16LE ----------------------------------------------------------------

TEST(Utf16Le, EncodesWithoutAByteOrderMark) {
    struct Case {
        std::string utf8;
        std::string hex;
    };
    const std::vector<Case> cases = {
        {"", ""},
        {"A", "4100"},
        {"\xc3\x91", "d100"},                 // Ñ, two UTF-8 bytes
        {"\xe2\x9c\x93", "1327"},             // ✓, three bytes
        {"\xef\xbf\xbf", "ffff"},             // last of the basic plane
        {"\xf0\x9f\x8e\xae", "3cd8aedf"},     // 🎮 U+1F3AE: a surrogate pair
        {"\xf4\x8f\xbf\xbf", "ffdbffdf"},     // U+10FFFF
        // Malformed UTF-8: one U+FFFD per bad byte.
        {"a\xff" "b", "6100fdff6200"},
        {"\xc0\xaf", "fdfffdff"},             // overlong "/"
        {"\xed\xa0\x80", "fdfffdfffdff"},     // an encoded surrogate
        {"\xe2\x9c", "fdfffdff"},             // cut short
    };
    for (const Case& c : cases) EXPECT_EQ(Utf16Le::Encode(c.utf8), FromHex(c.hex)) << c.hex;
}

TEST(Utf16Le, RoundTripsTextWithNonBmpCharacters) {
    const std::string text = "\xc3\x91" "and\xc3\xba \xe2\x9c\x93 \xf0\x9f\x8e\xae {\"k\":1}";
    EXPECT_EQ(Utf16Le::Decode(Utf16Le::Encode(text)), text);
}

TEST(Utf16Le, DecodeRejectsOddLengthsAndUnpairedSurrogates) {
    const std::vector<std::string> bad = {
        "41",             // odd byte count
        "410042",
        "3cd8",           // high surrogate at the end
        "3cd84100",       // high surrogate before a plain unit
        "3cd83cd8aedf",   // two highs
        "aedf",           // lone low surrogate
        "aedf3cd8",       // pair in the wrong order
    };
    for (const std::string& hex : bad) EXPECT_EQ(Utf16Le::Decode(FromHex(hex)), std::nullopt) << hex;
}

}  // namespace
}  // namespace Nuvra::Platform
