// The browser process's small helpers: the nearest acceptable locale, network-error names, the
// cookie schemes and the parameter check of a switch list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/src/utils/ScopedAutoReleasePool.h"
#include "common/src/utils/util.h"
#include "foundation/base/KTBadCast.h"
#include "foundation/data/IKTMutableList.h"
#include "foundation/data/IKTNumber.h"
#include "foundation/data/IKTString.h"
#include "tav_cef/cookie_schemes.h"

namespace {

using ktfoundation::base::KTBadCast;
using ktfoundation::data::IKTMutableList;
using ktfoundation::data::IKTNumber;
using ktfoundation::data::IKTString;

TEST(AcceptableLanguageTest, ExactNamesThenTheirPrefixThenEnglish) {
  const char* const acceptable[] = {
      "am",     "ar", "bg", "bn",    "ca",    "cs",  "da", "de",    "el",   "en_GB", "en",
      "es_419", "es", "et", "fa",    "fi",    "fil", "fr", "gu",    "he",   "hi",    "hr",
      "hu",     "id", "it", "ja",    "kn",    "ko",  "lt", "lv",    "ml",   "mr",    "ms",
      "nb",     "nl", "pl", "pt_BR", "pt_PT", "ro",  "ru", "sk",    "sl",   "sr",    "sv",
      "sw",     "ta", "te", "th",    "tr",    "uk",  "vi", "zh_CN", "zh_TW"};
  ASSERT_EQ(std::size(acceptable), 53u);
  for (const char* name : acceptable) EXPECT_EQ(GetAcceptableLanguageForLocale(name), name);

  const struct {
    std::string locale, expected;
  } cases[] = {
      {"en_US", "en"},         {"en-US", "en"},    {"de_DE", "de"},         {"de-CH", "de"},
      {"pt-PT", "en_US"},      {"pt_AO", "en_US"}, {"fil_PH", "fil"},       {"es-419", "es"},
      {"es_MX", "es"},         {"zh_HK", "en_US"}, {"zh-Hant-TW", "en_US"}, {"zh", "en_US"},
      {"sr_Latn-RS", "en_US"},  // the first "-" wins over an earlier "_"
      {"sr-Latn_RS", "sr"},    {"", "en_US"},      {"EN", "en_US"},         {"En_GB", "en_US"},
      {"en-", "en"},           {"-en", "en_US"},   {"_en", "en_US"},        {"en_GB_x", "en"},
      {"xx", "en_US"},         {"de ", "en_US"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetAcceptableLanguageForLocale(c.locale), c.expected) << "\"" << c.locale << "\"";
  }
}

TEST(ErrorNameTest, EveryKnownCodeHasItsNameAndOthersAreUnknown) {
  const struct {
    int code;
    const char* name;
  } cases[] = {
      {0, "ERR_NONE"},
      {-2, "ERR_FAILED"},
      {-3, "ERR_ABORTED"},
      {-4, "ERR_INVALID_ARGUMENT"},
      {-5, "ERR_INVALID_HANDLE"},
      {-6, "ERR_FILE_NOT_FOUND"},
      {-7, "ERR_TIMED_OUT"},
      {-8, "ERR_FILE_TOO_BIG"},
      {-9, "ERR_UNEXPECTED"},
      {-10, "ERR_ACCESS_DENIED"},
      {-11, "ERR_NOT_IMPLEMENTED"},
      {-100, "ERR_CONNECTION_CLOSED"},
      {-101, "ERR_CONNECTION_RESET"},
      {-102, "ERR_CONNECTION_REFUSED"},
      {-103, "ERR_CONNECTION_ABORTED"},
      {-104, "ERR_CONNECTION_FAILED"},
      {-105, "ERR_NAME_NOT_RESOLVED"},
      {-106, "ERR_INTERNET_DISCONNECTED"},
      {-107, "ERR_SSL_PROTOCOL_ERROR"},
      {-108, "ERR_ADDRESS_INVALID"},
      {-109, "ERR_ADDRESS_UNREACHABLE"},
      {-110, "ERR_SSL_CLIENT_AUTH_CERT_NEEDED"},
      {-111, "ERR_TUNNEL_CONNECTION_FAILED"},
      {-112, "ERR_NO_SSL_VERSIONS_ENABLED"},
      {-113, "ERR_SSL_VERSION_OR_CIPHER_MISMATCH"},
      {-114, "ERR_SSL_RENEGOTIATION_REQUESTED"},
      {-200, "ERR_CERT_COMMON_NAME_INVALID"},
      {-201, "ERR_CERT_DATE_INVALID"},
      {-202, "ERR_CERT_AUTHORITY_INVALID"},
      {-203, "ERR_CERT_CONTAINS_ERRORS"},
      {-204, "ERR_CERT_NO_REVOCATION_MECHANISM"},
      {-205, "ERR_CERT_UNABLE_TO_CHECK_REVOCATION"},
      {-206, "ERR_CERT_REVOKED"},
      {-207, "ERR_CERT_INVALID"},
      {-213, "ERR_CERT_END"},
      {-300, "ERR_INVALID_URL"},
      {-301, "ERR_DISALLOWED_URL_SCHEME"},
      {-302, "ERR_UNKNOWN_URL_SCHEME"},
      {-310, "ERR_TOO_MANY_REDIRECTS"},
      {-311, "ERR_UNSAFE_REDIRECT"},
      {-312, "ERR_UNSAFE_PORT"},
      {-320, "ERR_INVALID_RESPONSE"},
      {-321, "ERR_INVALID_CHUNKED_ENCODING"},
      {-322, "ERR_METHOD_NOT_SUPPORTED"},
      {-323, "ERR_UNEXPECTED_PROXY_AUTH"},
      {-324, "ERR_EMPTY_RESPONSE"},
      {-325, "ERR_RESPONSE_HEADERS_TOO_BIG"},
      {-400, "ERR_CACHE_MISS"},
      {-501, "ERR_INSECURE_RESPONSE"},
      // Codes without a name here.
      {-1, "UNKNOWN"},
      {-12, "UNKNOWN"},
      {-99, "UNKNOWN"},
      {-115, "UNKNOWN"},
      {-208, "UNKNOWN"},
      {-212, "UNKNOWN"},
      {-214, "UNKNOWN"},
      {-303, "UNKNOWN"},
      {-401, "UNKNOWN"},
      {-500, "UNKNOWN"},
      {1, "UNKNOWN"},
      {200, "UNKNOWN"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetErrorStringFromCefErrorCode(static_cast<cef_errorcode_t>(c.code)), c.name)
        << c.code;
  }
}

TEST(CookieSchemesTest, TheGlobalManagerIsGivenTheFiveSchemesInOrder) {
  ConfigCookieSchemes();
  EXPECT_EQ(tav::cef::RecordedCookieSchemes(),
            (std::vector<std::string>{"http", "https", "file", "ws", "wss"}));
}

class HasParameterTest : public ::testing::Test {
 protected:
  static IKTString* Text(const char* text) { return IKTString::UTF8String(text); }
  static IKTMutableList* Texts(const std::vector<const char*>& texts) {
    IKTMutableList* list = IKTMutableList::List(0);
    for (const char* text : texts) list->Add(Text(text));
    return list;
  }

  qorl::tavhtmlengine::ScopedAutoReleasePool pool_;
};

TEST_F(HasParameterTest, FindsTheSameCharacters) {
  const struct {
    std::vector<const char*> list;
    const char* text;
    bool found;
  } cases[] = {
      {{}, "--a", false},
      {{"--a"}, "--a", true},
      {{"--b", "--a"}, "--a", true},
      {{"--b", "--c"}, "--a", false},
      {{"--A"}, "--a", false},
      {{"--a "}, "--a", false},
      {{"--a=1"}, "--a", false},
      {{""}, "", true},
      {{"--\xC3\xA9t\xC3\xA9"}, "--\xC3\xA9t\xC3\xA9", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HasParameter(Texts(c.list), Text(c.text)), c.found) << c.text;
  }
}

TEST_F(HasParameterTest, NullsAreFalseAndANonStringBeforeTheMatchRaises) {
  EXPECT_FALSE(HasParameter(nullptr, Text("--a")));
  EXPECT_FALSE(HasParameter(Texts({"--a"}), nullptr));
  EXPECT_FALSE(HasParameter(nullptr, nullptr));

  IKTMutableList* numberFirst = Texts({"--b"});
  numberFirst->Add(IKTNumber::Int(1));
  numberFirst->Add(Text("--a"));
  EXPECT_THROW(HasParameter(numberFirst, Text("--a")), KTBadCast);

  // The walk ends at the match and never reaches what follows it.
  IKTMutableList* numberAfter = Texts({"--a"});
  numberAfter->Add(IKTNumber::Int(1));
  EXPECT_TRUE(HasParameter(numberAfter, Text("--a")));
  EXPECT_THROW(HasParameter(numberAfter, Text("--z")), KTBadCast);
}

}  // namespace
