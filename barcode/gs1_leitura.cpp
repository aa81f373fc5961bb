#include "barcode/gs1_leitura.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"

#include <QStringView>

#include <algorithm>

namespace tarvo::barcode {

namespace {

constexpr QChar kGs(0x1D);

struct AiTabela {
    const char *ai;  // matched on its text with every "n" removed
    int tamanho;     // the identifier and its longest value
    bool fixo;
    const char *nome;
};

// In the order the identifiers are tried at each position.
constexpr AiTabela kOrdemLeitura[] = {
    {"00", 20, true, "cbIGNORAR"},      {"01", 16, true, "cbGTIN"},
    {"11", 8, true, "cbDT_FABRIC"},     {"15", 8, true, "cbDT_VALIDADE"},
    {"30", 10, false, "cbIGNORAR"},     {"310n", 10, true, "cbPESO_LIQ"},
    {"330n", 10, true, "cbPESO_BRT"},   {"703n", 34, false, "cbIGNORAR"},
    {"10", 22, false, "cbLOTE_FORN"},   {"37", 10, false, "cbQTD"},
};

constexpr const char *kAisIniciais[] = {"00", "01", "11", "15"};

QString prefixoDe(const char *ai)
{
    QString p = QString::fromLatin1(ai);
    p.remove(QLatin1Char('n'));
    return p;
}

bool separador(QChar c, QChar substituto)
{
    return c == kGs || (!substituto.isNull() && c == substituto);
}

// The weight's six digits with a decimal comma before its last `decimais`.
QString pesoComVirgula(QStringView digitos, int decimais)
{
    const qsizetype corte = std::max<qsizetype>(0, digitos.size() - decimais);
    return digitos.left(corte).toString() + QLatin1Char(',') + digitos.mid(corte).toString();
}

} // namespace

CampoLidoGs1 LeCampoGS1_128(const QString &codigo, QChar substituto)
{
    CampoLidoGs1 campo;
    QStringView cod(codigo);
    // A separator left before a field (after one of fixed length) carries nothing.
    while (!cod.isEmpty() && separador(cod.front(), substituto))
        cod = cod.mid(1);
    const AiTabela *achado = nullptr;
    for (const AiTabela &a : kOrdemLeitura)
        if (cod.startsWith(prefixoDe(a.ai))) {
            achado = &a;
            break;
        }
    if (!achado)
        return campo;
    const QString ai = QString::fromLatin1(achado->ai);
    const qsizetype tamAi = ai.size();
    campo.nome = QString::fromLatin1(achado->nome);
    const qsizetype maxValor = achado->tamanho - tamAi;

    if (!achado->fixo) {
        // The standard end of a variable field: a separator within its longest value.
        const qsizetype limite = std::min<qsizetype>(cod.size(), tamAi + maxValor + 1);
        for (qsizetype i = tamAi; i < limite; ++i)
            if (separador(cod.at(i), substituto)) {
                campo.valor = cod.mid(tamAi, i - tamAi).toString();
                campo.resto = cod.mid(i + 1).toString();
                return campo;
            }
    }
    if (ai == QLatin1String("310n") || ai == QLatin1String("330n")) {
        const QStringView dez = cod.left(achado->tamanho);
        const int decimais = dez.size() > 3 && dez.at(3).isDigit() ? dez.at(3).digitValue() : 0;
        campo.valor = pesoComVirgula(dez.mid(4), decimais);
    } else if (ai == QLatin1String("703n")) {
        // Up to the first "10" of the code, which starts the batch that follows.
        const qsizetype l = cod.indexOf(u"10");
        campo.valor = l > 4 ? cod.mid(4, l - 4).toString() : QString();
        campo.resto = cod.mid(4 + campo.valor.size()).toString();
        return campo;
    } else {
        campo.valor = cod.mid(tamAi, maxValor).toString();
        if (ai == QLatin1String("01") && campo.valor.startsWith(QLatin1Char('0')))
            campo.valor.remove(0, 1);
    }
    campo.resto = cod.mid(achado->tamanho).toString();
    return campo;
}

bool AIInicialGS1_128(const QString &codigo)
{
    const QStringView inicio = QStringView(codigo).left(2);
    return std::any_of(std::begin(kAisIniciais), std::end(kAisIniciais),
                       [&](const char *ai) { return inicio == QLatin1String(ai); });
}

LeituraGs1 LeCodigoGS1_128(const QString &codigo, QChar substituto)
{
    LeituraGs1 leitura;
    if (!AIInicialGS1_128(codigo)) {
        leitura.recusa =
            QStringLiteral("AI Inicial Código Barras GS1 128 inválido! Operação Cancelada.");
        return leitura;
    }
    QString resto = codigo;
    while (!resto.isEmpty()) {
        CampoLidoGs1 campo = LeCampoGS1_128(resto, substituto);
        if (!leitura.resultado.isEmpty())
            leitura.resultado += QLatin1Char('|');
        leitura.resultado += campo.nome + QLatin1Char(';') + campo.valor;
        resto = std::move(campo.resto);
    }
    leitura.ok = true;
    return leitura;
}

bool ValidaAIInicialGS1_128(const QString &codigo)
{
    if (AIInicialGS1_128(codigo))
        return true;
    MensagemSistema(QStringLiteral("AI Inicial Código Barras GS1 128 inválido! Operação Cancelada."),
                    QStringLiteral("I"));
    return false;
}

QString LeParametroLeituraGS1_128(db::Database &db, int empresa, ParametroLeituraGs1 parametro,
                                  const QString &padrao)
{
    // The column comes from this fixed list, never from the caller's text.
    const char *coluna = "RECEB_PREFIX_IDENTIF_GS1_128";
    switch (parametro) {
    case ParametroLeituraGs1::RecebPrefixo: coluna = "RECEB_PREFIX_IDENTIF_GS1_128"; break;
    case ParametroLeituraGs1::RecebSubstituto: coluna = "RECEB_SUBSTITUI_GSASCII29"; break;
    case ParametroLeituraGs1::SaidaPrefixo: coluna = "SAIDA_PREFIX_IDENTIF_GS1_128"; break;
    case ParametroLeituraGs1::SaidaSubstituto: coluna = "SAIDA_SUBSTITUI_GSASCII29"; break;
    }
    try {
        const QVariant v = db.scalar(QStringLiteral("SELECT %1 FROM LG_PARAMS_LEITURA_GS1_128"
                                                    " WHERE COD_EMP = ?")
                                         .arg(QLatin1String(coluna)),
                                     {empresa});
        return v.isNull() ? padrao : v.toString();
    } catch (const std::exception &) {
        return QString();
    }
}

bool VerificaPrefixoGS1_128(db::Database &db, int empresa, const QString &leitura)
{
    const QString prefixo =
        LeParametroLeituraGS1_128(db, empresa, ParametroLeituraGs1::RecebPrefixo).trimmed();
    if (prefixo.isEmpty()) {
        MensagemSistema(QStringLiteral("Parâmetro Prefixo Identificador GS1 128 não configurado!\n"
                                       "Operação cancelada."),
                        QStringLiteral("I"));
        return false;
    }
    if (QStringView(leitura).left(prefixo.size()).compare(prefixo, Qt::CaseInsensitive) != 0) {
        MensagemSistema(QStringLiteral("Leitura não está no padrão GS1 128! Operação cancelada."),
                        QStringLiteral("I"));
        return false;
    }
    return true;
}

QString RetiraPrefixoGS1_128(db::Database &db, int empresa, const QString &leitura)
{
    const QString prefixo =
        LeParametroLeituraGS1_128(db, empresa, ParametroLeituraGs1::RecebPrefixo).trimmed();
    return leitura.mid(prefixo.size());
}

QChar SubstitutoGsRecebimento(db::Database &db, int empresa)
{
    const QString s =
        LeParametroLeituraGS1_128(db, empresa, ParametroLeituraGs1::RecebSubstituto).trimmed();
    return s.size() == 1 ? s.at(0) : QChar();
}

PRC_ERP_CONF_CODBARRAS_PRODUTO_Result PRC_ERP_CONF_CODBARRAS_PRODUTO(db::Database &db,
                                                                     int PCOD_EMP, int PCOD_PROD,
                                                                     const QString &PCOD_BARRAS)
{
    const QString codigo = PCOD_BARRAS.trimmed();
    if (codigo.isEmpty())
        return {QStringLiteral("0")};
    // Both reads go by the product's key.
    const bool doProduto =
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM CE_PRODUTOS WHERE COD_EMP = ? AND"
                                 " COD_PROD = ? AND PROCODBAR = ?"),
                  {PCOD_EMP, PCOD_PROD, codigo})
            .toInt() > 0;
    const bool auxiliar =
        doProduto ||
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM CE_PRODUTOS_COD_BARRAS WHERE COD_EMP = ?"
                                 " AND COD_PROD = ? AND COD_BARRAS = ?"),
                  {PCOD_EMP, PCOD_PROD, codigo})
                .toInt() > 0;
    return {auxiliar ? codigo : QStringLiteral("0")};
}

bool ConfereCodBarrasProduto(db::Database &db, int empresa, const QString &codBarras,
                             int codProd)
{
    try {
        return PRC_ERP_CONF_CODBARRAS_PRODUTO(db, empresa, codProd, codBarras).COD_BARRAS !=
               QLatin1String("0");
    } catch (const std::exception &) {
        return false;
    }
}

} // namespace tarvo::barcode
