#include <gtest/gtest.h>

#include "log/log_secret_mask.h"

namespace {

using tolvane::log::maskedValue;
using tolvane::log::maskSecrets;

TEST(SecretMask, ValueKeepsItsLengthAndOnlyALongOnesTail) {
    EXPECT_EQ(maskedValue(u"123456").toStdString(), "<masked:6>");
    EXPECT_EQ(maskedValue(u"12345678901").toStdString(), "<masked:11>");
    EXPECT_EQ(maskedValue(u"12345_1_a1b2c3_2_77").toStdString(), "<masked:19..77>");
}

TEST(SecretMask, LinesKeepTheirTextAroundMaskedValues) {
    const struct {
        const char* line;
        const char* expected;
    } cases[] = {
        // Form bodies and query strings.
        {"post:token=12345_1_a1b2c3_2_77&cid2=3&fms_val=x",
         "post:token=<masked:19..77>&cid2=3&fms_val=x"},
        {"url:http://h/api/v1/x?aid=vxtool&time=1&token=12345_1_a1b2c3_2_77",
         "url:http://h/api/v1/x?aid=vxtool&time=1&token=<masked:19..77>"},
        {"post:bizType=13&longToken=lt1234567890123&did=d",
         "post:bizType=13&longToken=<masked:15..23>&did=d"},
        {"post:login_type=phone&phone=138&secret=654321&area_code=86",
         "post:login_type=phone&phone=138&secret=<masked:6>&area_code=86"},
        {"get url: /x?Token=abc def", "get url: /x?Token=<masked:3> def"},
        {"post:token=&a=1", "post:token=&a=1"},  // nothing to hide
        // JSON replies, plain and escaped inside another JSON string.
        {R"(result data : {"data":{"long_token":"lt1234567890123","short_token":{"uid":"1000",)"
         R"("short_token":"st77"}},"error":0})",
         R"(result data : {"data":{"long_token":"<masked:15..23>","short_token":{"uid":"1000",)"
         R"("short_token":"<masked:4>"}},"error":0})"},
        {R"({"data":{"code":"AUTH-7Q", "expire":600},"code":0})",
         R"({"data":{"code":"<masked:7>", "expire":600},"code":0})"},
        {R"({"msg":"x","data":"{\"password\": \"hunter2\",\"n\":1}"})",
         R"({"msg":"x","data":"{\"password\": \"<masked:7>\",\"n\":1}"})"},
        {R"(srcData: {"qrcode":"q\"uo)", R"(srcData: {"qrcode":"<masked:5>)"},  // unterminated
        // One-time codes that requests send and logins hand out, plain or inside another reply.
        {"post:code=654321&phone=138", "post:code=<masked:6>&phone=138"},
        {R"({"error":130014,"data":"sms","ext":{"isForeignTel":0,"code":"rl-12"}})",
         R"({"error":130014,"data":"sms","ext":{"isForeignTel":0,"code":"<masked:5>"}})"},
        {R"({"data":"{\"error\":0,\"data\" : {\"code\":\"q-1\"}}"})",
         R"({"data":"{\"error\":0,\"data\" : {\"code\":\"<masked:3>\"}}"})"},
        // A code that says why a server refused is a diagnostic and stays.
        {R"(srcData: {"error":603,"code":"E_RISK_12","data":"blocked"})",
         R"(srcData: {"error":603,"code":"E_RISK_12","data":"blocked"})"},
        {R"(cprGet error:{"data":"{\"code\":\"RATE_LIMITED\"}","error":429,"msg":"x"})",
         R"(cprGet error:{"data":"{\"code\":\"RATE_LIMITED\"}","error":429,"msg":"x"})"},
        {"[msg] decodeErrorMessage:type=error;code=51x; failed.",
         "[msg] decodeErrorMessage:type=error;code=51x; failed."},
        {"type=chatmsg;code=51x;", "type=chatmsg;code=<masked:3>;"},
        // Push addresses keep host and application.
        {R"({"list":[{"17":"rtmp://push-a.example/live/880001_a1?key=41d0"}]})",
         R"({"list":[{"17":"rtmp://push-a.example/live/<masked:18..d0>"}]})"},
        {"open rtmps://push.example/app/stream-key done",
         "open rtmps://push.example/app/<masked:10> done"},
        {R"("rtmp_send_url":"rtmp://p.example/live","rtmp_send_live":"880001_a1?key=41d0")",
         R"("rtmp_send_url":"rtmp://p.example/<masked:4>","rtmp_send_live":"<masked:18..d0>")"},
        // A URL's user part.
        {"proxy http://bob:pa55@10.0.0.1:8080/x", "proxy http://bob:<masked:4>@10.0.0.1:8080/x"},
        {"url:https://bob@h.example:8443/a", "url:https://bob@h.example:8443/a"},
        // Lines without secrets stay as they were.
        {"error Url: app/loginCheck2, errorCode: 603,  errorMsg: 请验证手机号后登录",
         "error Url: app/loginCheck2, errorCode: 603,  errorMsg: 请验证手机号后登录"},
        {"call function: VxNetServiceImp::getToken -----------------",
         "call function: VxNetServiceImp::getToken -----------------"},
        {"[msg] RepeatServerConnectFinished{code: 0, ip: 127.0.0.1, port: 1",
         "[msg] RepeatServerConnectFinished{code: 0, ip: 127.0.0.1, port: 1"},
        {"tokens=3&mytoken=4", "tokens=3&mytoken=4"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(maskSecrets(QString::fromUtf8(c.line)).toStdString(), c.expected) << c.line;
    }
}

}  // namespace
