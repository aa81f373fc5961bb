#pragma once

// Reader of the banks' OFX statement files: the header's character set, a tokenizer giving
// (tag, value) pairs whatever the line breaks (SGML 1.x with unclosed leaves, XML 2.x), and the
// holder's rules on that stream. The whole file is read and checked before anything is stored.

#include "framework/core/errors.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include <cstdint>

namespace tarvo::treasury {

// Files larger than this are refused before they are decoded: a day's statement is a few KB.
inline constexpr qsizetype kTamanhoMaximoOFX = 8 * 1024 * 1024;

// One tag of the body: `tag` as written ("/STMTTRN" for a closing tag), `valor` the text up to
// the next tag, entities decoded and surrounding blanks removed.
struct TagOFX {
    QString tag;
    QString valor;
    bool operator==(const TagOFX &) const = default;
};

// The file's text by its header: XML declaration `encoding`, else ENCODING/CHARSET of the SGML
// header (UTF-8, ISO-8859-1), else Windows-1252.
QString DecodificaOFX(const QByteArray &bytes);

// The tags from the first "<OFX>" on; processing instructions and comments are skipped.
QList<TagOFX> TokenizaOFX(const QString &texto);

// The one reading of a statement amount: "." or "," as the decimal mark, no thousands, a sign,
// at most four decimals. False when the text is not such an amount.
bool ValorOFX(const QString &texto, std::int64_t &dezMilesimos);

struct TransacaoOFX {
    QString tipo; // TRNTYPE
    QDate data;   // DTPOSTED
    QString id;   // FITID or CHECKNUM
    QString memo;
    QString valor;                      // TRNAMT without blanks, as the bank wrote it
    std::int64_t valorDezMilesimos = 0; // signed
    QString debCred;                    // "D" or "C"
};

struct ExtratoOFX {
    QString banco;
    QString agencia;
    QString conta;
    QList<TransacaoOFX> transacoes;
};

struct OpcoesOFX {
    QString bancoPortador;      // the holder's COD_BAN
    bool idPorCheckNum = false; // CAMPO_ID_OFX "CHECKNUM"
};

// The file's bank is not the holder's (the caller adds its own second message).
class BancoOFXIncompativel : public Error {
public:
    BancoOFXIncompativel();
};

// The statement of the file's bytes. Throws BancoOFXIncompativel, or tarvo::Error naming the
// transaction (by its order in the file) that lacks its identifier, amount or date, has an
// impossible date or amount, a value too long for its column, or is not closed.
ExtratoOFX LeExtratoOFX(const QByteArray &bytes, const OpcoesOFX &opcoes);

} // namespace tarvo::treasury
