#include "log/log_secret_mask.h"

#include <QLatin1String>
#include <optional>
#include <vector>

namespace tolvane::log {

namespace {

// Keys as the platform, the login library and the host spell them.
const QLatin1String kSecretKeys[] = {
    QLatin1String("token"),         QLatin1String("long_token"),     QLatin1String("longtoken"),
    QLatin1String("short_token"),   QLatin1String("shorttoken"),     QLatin1String("access_token"),
    QLatin1String("refresh_token"), QLatin1String("password"),       QLatin1String("passwd"),
    QLatin1String("pwd"),           QLatin1String("secret"),         QLatin1String("code"),
    QLatin1String("sms_code"),      QLatin1String("smscode"),        QLatin1String("verify_code"),
    QLatin1String("verifycode"),    QLatin1String("vertifycode"),    QLatin1String("captcha"),
    QLatin1String("qrcode"),        QLatin1String("qr_code"),        QLatin1String("auth_code"),
    QLatin1String("authcode"),      QLatin1String("rtmp_send_live"), QLatin1String("stream_key"),
    QLatin1String("streamkey"),
};

constexpr int kTailFrom = 12;

struct Span {
    int begin;
    int end;
};

bool isKeyChar(QChar c) {
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_');
}

// Characters that end a form value or a URL written into a line.
bool endsFormValue(QChar c) {
    return c.isSpace() || QStringView(u"&;\"'<>,)]}\\").contains(c);
}

bool endsUrl(QChar c) {
    return c.isSpace() || QStringView(u"\"'<>\\").contains(c);
}

bool startsWithAt(const QString& line, int at, QLatin1String text) {
    return QStringView(line).mid(at).startsWith(text, Qt::CaseInsensitive);
}

int skipBlanks(const QString& line, int at) {
    while (at < line.size() && line[at] == QLatin1Char(' ')) {
        ++at;
    }
    return at;
}

// The value of a "key=value" item.
std::optional<Span> formValue(const QString& line, int keyEnd) {
    int end = keyEnd + 1;
    while (end < line.size() && !endsFormValue(line[end])) {
        ++end;
    }
    if (end == keyEnd + 1) {
        return std::nullopt;
    }
    return Span{keyEnd + 1, end};
}

// The text of a JSON string member '"key": "value"' (or '\"key\":\"value\"' inside a JSON
// string); numbers and objects are not secrets of their own.
std::optional<Span> jsonValue(const QString& line, int keyBegin, int keyEnd) {
    const QStringView view(line);
    if (keyBegin == 0 || line[keyBegin - 1] != QLatin1Char('"')) {
        return std::nullopt;
    }
    const bool escaped = view.mid(keyEnd).startsWith(QLatin1String("\\\""));
    int at = keyEnd + (escaped ? 2 : 1);
    if (!escaped && (keyEnd >= line.size() || line[keyEnd] != QLatin1Char('"'))) {
        return std::nullopt;
    }
    at = skipBlanks(line, at);
    if (at >= line.size() || line[at] != QLatin1Char(':')) {
        return std::nullopt;
    }
    at = skipBlanks(line, at + 1);
    const QLatin1String quote = escaped ? QLatin1String("\\\"") : QLatin1String("\"");
    if (!view.mid(at).startsWith(quote)) {
        return std::nullopt;
    }
    const int begin = at + quote.size();
    int end = begin;
    if (escaped) {
        end = line.indexOf(quote, begin);
    } else {
        while (end < line.size() && line[end] != QLatin1Char('"')) {
            end += line[end] == QLatin1Char('\\') ? 2 : 1;
        }
    }
    // An unterminated string hides the rest of the line rather than leak its end.
    end = end < 0 || end > line.size() ? line.size() : end;
    if (end == begin) {
        return std::nullopt;
    }
    return Span{begin, end};
}

// A push address keeps its host and application; the stream name and its query are the key.
std::optional<Span> pushKey(const QString& line, int schemeBegin, int* urlEnd) {
    int end = schemeBegin;
    while (end < line.size() && !endsUrl(line[end])) {
        ++end;
    }
    *urlEnd = end;
    const int hostBegin = line.indexOf(QLatin1String("://"), schemeBegin) + 3;
    int pathEnd = line.indexOf(QLatin1Char('?'), hostBegin);
    pathEnd = pathEnd < 0 || pathEnd > end ? end : pathEnd;
    const int lastSlash = line.lastIndexOf(QLatin1Char('/'), pathEnd - 1);
    const int begin = lastSlash >= hostBegin ? lastSlash + 1 : pathEnd;
    if (begin >= end) {
        return std::nullopt;
    }
    return Span{begin, end};
}

// The password of "scheme://user:password@host".
std::optional<Span> userPassword(const QString& line, int authorityBegin, int* authorityEnd) {
    int end = authorityBegin;
    while (end < line.size() && !endsUrl(line[end]) && line[end] != QLatin1Char('/') &&
           line[end] != QLatin1Char('?') && line[end] != QLatin1Char('#')) {
        ++end;
    }
    *authorityEnd = end;
    const int at = line.lastIndexOf(QLatin1Char('@'), end - 1);
    if (at < authorityBegin) {
        return std::nullopt;
    }
    const int colon = line.indexOf(QLatin1Char(':'), authorityBegin);
    if (colon < 0 || colon >= at - 1) {
        return std::nullopt;
    }
    return Span{colon + 1, at};
}

// "code" names a one-time code (SMS, QR, authorisation) where a request sends it or a login
// reply hands it out, and a diagnostic where a server's error reply or a barrage error carries
// it; only the first is a secret.
bool isCodeKey(QStringView key) {
    return key.compare(QLatin1String("code"), Qt::CaseInsensitive) == 0;
}

// Whether the "{" at `brace` opens the value of a "data" or "ext" member, where replies put
// the codes they hand out; plain or escaped inside another JSON string.
bool opensPayload(const QString& line, int brace) {
    int at = brace - 1;
    while (at >= 0 && line[at] == QLatin1Char(' ')) {
        --at;
    }
    if (at < 0 || line[at] != QLatin1Char(':')) {
        return false;
    }
    --at;
    while (at >= 0 && line[at] == QLatin1Char(' ')) {
        --at;
    }
    if (at < 0 || line[at] != QLatin1Char('"')) {
        return false;
    }
    const bool escaped = at > 0 && line[at - 1] == QLatin1Char('\\');
    const int keyEnd = escaped ? at - 1 : at;
    int keyBegin = keyEnd;
    while (keyBegin > 0 && isKeyChar(line[keyBegin - 1])) {
        --keyBegin;
    }
    const QStringView key = QStringView(line).mid(keyBegin, keyEnd - keyBegin);
    return key.compare(QLatin1String("data"), Qt::CaseInsensitive) == 0 ||
           key.compare(QLatin1String("ext"), Qt::CaseInsensitive) == 0;
}

// Whether the item at `keyBegin` belongs to a barrage error message ("type=error;code=...;"),
// whose code says why the server refused; the message's items run without a blank.
bool inBarrageError(const QString& line, int keyBegin) {
    const QLatin1String errorType("type=error;");
    const int type = line.lastIndexOf(errorType, keyBegin, Qt::CaseInsensitive);
    if (type < 0) {
        return false;
    }
    for (int at = type + errorType.size(); at < keyBegin; ++at) {
        if (line[at].isSpace()) {
            return false;
        }
    }
    return true;
}

}  // namespace

QString maskedValue(QStringView value) {
    if (value.size() >= kTailFrom) {
        return QStringLiteral("<masked:%1..%2>").arg(value.size()).arg(value.right(2));
    }
    return QStringLiteral("<masked:%1>").arg(value.size());
}

bool isSecretKey(QStringView key) {
    for (const QLatin1String& name : kSecretKeys) {
        if (key.size() == name.size() && key.startsWith(name, Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}

QString maskSecrets(const QString& line) {
    QString out;
    int copied = 0;
    const auto mask = [&](Span span) {
        out += QStringView(line).mid(copied, span.begin - copied);
        out += maskedValue(QStringView(line).mid(span.begin, span.end - span.begin));
        copied = span.end;
    };

    // For each JSON object open at this point of the line: whether it is a reply's payload.
    std::vector<bool> payloads;
    int i = 0;
    while (i < line.size()) {
        const QChar c = line[i];
        if (c == QLatin1Char('{')) {
            payloads.push_back(opensPayload(line, i));
            ++i;
            continue;
        }
        if (c == QLatin1Char('}')) {
            if (!payloads.empty()) {
                payloads.pop_back();
            }
            ++i;
            continue;
        }
        if ((c == QLatin1Char('r') || c == QLatin1Char('R')) &&
            (startsWithAt(line, i, QLatin1String("rtmp://")) ||
             startsWithAt(line, i, QLatin1String("rtmps://")))) {
            int end = i;
            if (const auto key = pushKey(line, i, &end)) {
                mask(*key);
            }
            i = end;
            continue;
        }
        if (c == QLatin1Char(':') && startsWithAt(line, i, QLatin1String("://"))) {
            int end = i + 3;
            if (const auto password = userPassword(line, i + 3, &end)) {
                mask(*password);
            }
            i = end;
            continue;
        }
        if (!isKeyChar(c) || (i > 0 && isKeyChar(line[i - 1]))) {
            ++i;
            continue;
        }
        int keyEnd = i;
        while (keyEnd < line.size() && isKeyChar(line[keyEnd])) {
            ++keyEnd;
        }
        std::optional<Span> value;
        const QStringView key = QStringView(line).mid(i, keyEnd - i);
        if (isSecretKey(key)) {
            const bool formItem = keyEnd < line.size() && line[keyEnd] == QLatin1Char('=');
            const bool diagnostic =
                isCodeKey(key) &&
                (formItem ? inBarrageError(line, i) : payloads.empty() || !payloads.back());
            if (!diagnostic) {
                value = formItem ? formValue(line, keyEnd) : jsonValue(line, i, keyEnd);
            }
        }
        if (value) {
            mask(*value);
            i = value->end;
        } else {
            i = keyEnd;
        }
    }
    if (copied == 0) {
        return line;
    }
    out += QStringView(line).mid(copied);
    return out;
}

}  // namespace tolvane::log
