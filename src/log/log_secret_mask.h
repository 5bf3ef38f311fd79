#pragma once

#include <QString>
#include <QStringView>

// Keeps tokens, passwords, codes and push keys out of the log files. Both writers pass every
// line through maskSecrets(), so a call site only needs maskedValue() when it logs a secret
// bare, without a key in front of it.
namespace tolvane::log {

// What a secret value becomes in a log line: "<masked:N>" with its length, and for values of
// twelve characters or more "<masked:N..XY>" with its last two characters as well, enough to
// tell two tokens apart without giving either away.
QString maskedValue(QStringView value);

// True for a key whose value is a secret ("token", "long_token", "password", "code", ...);
// case-insensitive, the whole key only ("getToken" is not one).
bool isSecretKey(QStringView key);

// The line with every secret value in it masked and all other text kept:
// - form and query items "key=value" whose key is a secret (up to "&", ";", a blank, ...);
// - JSON string members "key":"value" whose key is a secret, also inside escaped JSON;
// except a "code" that is a diagnostic: the code of a barrage error message
// ("type=error;code=...;") and a "code" member outside a reply's "data" or "ext" object (a
// server's error reply), while the one-time codes that requests send and logins hand out stay
// masked;
// - the stream name and query of rtmp:// and rtmps:// push addresses;
// - the password of a URL's user part ("scheme://user:password@host").
QString maskSecrets(const QString& line);

}  // namespace tolvane::log
