/*
 * Reads a month's cost table for one branch, picks the cost columns to show and mails the result.
 * kFiguras feeds both queries, so the rows and their totals carry the same figures under the same
 * names. The functions that can refuse return the message for the user, and no text means go on.
 * The Recusa checks stand apart from EnviaTabelaCustos, which does not repeat them.
 */
#include "reports/tabela_custos.h"

#include "framework/app/email_usuario.h"
#include "framework/db/database.h"

#include <QSqlQuery>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

namespace {

// Column names of CT_CUSTO_APROP_DOC, pasted into the SQL as they stand; a name added here must
// exist there and appears in both results.
const QStringList kFiguras{
    u"QTD_PROD_BRUTA"_s,        u"QTD_PROD_LIQ"_s,          u"QTD_HRS"_s,
    u"PERC_HRS_CONS"_s,         u"VLR_MAT_ACUM_PRC_MED"_s,  u"VLR_MAT_ACUM_ULT_PRC"_s,
    u"MO_DIR"_s,                u"MO_IND"_s,                u"DESP_IND"_s,
    u"DESP_ADM"_s,              u"DESP_COM"_s,              u"PROD_BRUTA_PRC_MED"_s,
    u"PROD_BRUTA_PRC_MED_UNID"_s, u"PROD_BRUTA_ULT_PRC"_s,  u"PROD_BRUTA_ULT_PRC_UNID"_s,
    u"PROD_LIQ_PRC_MED"_s,      u"PROD_LIQ_PRC_MED_UNID"_s, u"PROD_LIQ_ULT_PRC"_s,
    u"PROD_LIQ_ULT_PRC_UNID"_s};

} // namespace

db::RowSet LeTabelaCustos(db::Database &db, int empresa, int filial, const QString &mesAno)
{
    // The inner join needs the product, whose CLASSE leads to the class; the left joins keep a row
    // with no class or branch record and leave that text NULL. COD_PROD settles the order of equal
    // descriptions.
    QSqlQuery q = db.exec(
        u"SELECT A.COD_DIV, A.COD_PROD, A.MES_ANO, A.DESCR_PROD, A.UNID, "_s +
            u"A."_s + kFiguras.join(u", A."_s) +
            u", C.DESCRICAO AS CLASSE, D.RAZAO_SOCIAL AS DESCR_RAZAO FROM CT_CUSTO_APROP_DOC A"
            " JOIN CE_PRODUTOS P ON P.COD_EMP = A.COD_EMP AND P.COD_PROD = A.COD_PROD"
            " LEFT JOIN CE_CLASSES C ON C.COD_EMP = A.COD_EMP AND C.COD_CLASSES = P.CLASSE"
            " LEFT JOIN TDIVISAO D ON D.COD_EMP = A.COD_EMP AND D.COD_DIV = A.COD_DIV"
            " WHERE A.COD_EMP = ? AND A.COD_DIV = ? AND A.MES_ANO = ?"
            " ORDER BY C.DESCRICAO, A.DESCR_PROD, A.COD_PROD"_s,
        {empresa, filial, mesAno});
    return db::RowSet::fromQuery(q);
}

// An aggregate without GROUP BY returns one row even for a month without data, here with zeros, so
// isEmpty on this result does not show that data is missing.
db::RowSet TotaisTabelaCustos(db::Database &db, int empresa, int filial, const QString &mesAno)
{
    QStringList somas;
    // arg replaces both %1 marks: MO_DIR gives COALESCE(SUM(MO_DIR), 0) AS MO_DIR.
    for (const QString &f : kFiguras)
        somas << u"COALESCE(SUM(%1), 0) AS %1"_s.arg(f);
    QSqlQuery q = db.exec(u"SELECT "_s + somas.join(u", "_s) +
                              u" FROM CT_CUSTO_APROP_DOC WHERE COD_EMP = ? AND COD_DIV = ? AND"
                              " MES_ANO = ?"_s,
                          {empresa, filial, mesAno});
    return db::RowSet::fromQuery(q);
}

// Same names and order as ColunasCustoVisiveis gives with all its switches on.
const QStringList &ColunasCusto()
{
    static const QStringList colunas{u"PROD_BRUTA_PRC_MED"_s, u"PROD_BRUTA_PRC_MED_UNID"_s,
                                     u"PROD_BRUTA_ULT_PRC"_s, u"PROD_BRUTA_ULT_PRC_UNID"_s,
                                     u"PROD_LIQ_PRC_MED"_s,   u"PROD_LIQ_PRC_MED_UNID"_s,
                                     u"PROD_LIQ_ULT_PRC"_s,   u"PROD_LIQ_ULT_PRC_UNID"_s};
    return colunas;
}

// Builds the names from their parts: bruto with both prices and no unitario gives
// PROD_BRUTA_PRC_MED and PROD_BRUTA_ULT_PRC. The list is empty when neither bruto nor liquido is
// on, or neither price; unitario alone adds nothing.
QStringList ColunasCustoVisiveis(bool bruto, bool liquido, bool medio, bool ultimo, bool unitario)
{
    QStringList out;
    for (const auto &[ligado, base] : {std::pair{bruto, u"PROD_BRUTA"_s}, {liquido, u"PROD_LIQ"_s}}) {
        if (!ligado)
            continue;
        for (const auto &[preco, sufixo] : {std::pair{medio, u"_PRC_MED"_s}, {ultimo, u"_ULT_PRC"_s}}) {
            if (!preco)
                continue;
            out << base + sufixo;
            if (unitario)
                out << base + sufixo + u"_UNID"_s;
        }
    }
    return out;
}

QString RecusaEmailSemDados(const db::RowSet &tabela)
{
    return tabela.isEmpty() ? u"Não há dados a serem enviados por e-mail!"_s : QString();
}

// Text made of spaces counts as missing. The recipient is tested first, so when both are missing
// that message is the one returned.
QString RecusaEnvioTabela(const EnvioTabelaCustos &envio)
{
    if (envio.destinatarios.trimmed().isEmpty())
        return u"Informe o e-mail do destinatário!"_s;
    if (envio.assunto.trimmed().isEmpty())
        return u"Informe o assunto do e-mail!"_s;
    return {};
}

QString EnviaTabelaCustos(db::Database &db, int empresa, int usuario,
                          const EnvioTabelaCustos &envio, const EmailOptions &options)
{
    // An incomplete account ends the call here, before a message is built.
    const app::ContaEmailUsuario conta = app::LeContaEmailUsuario(db, empresa, usuario);
    if (!conta.completa())
        return u"Verifique os parâmetros de e-mail no cadastro de usuários!"_s;
    app::EmailDoUsuario email;
    email.remetente = envio.remetente;
    email.assunto = envio.assunto;
    email.corpo = envio.mensagem;
    email.destinatarios = envio.destinatarios;
    email.anexos = envio.arquivo;
    email.timeoutMs = 10000;
    QString erro;
    // Success is read from erro and not from a return value, so erro must start empty.
    app::EnviaEmailDoUsuario(db, empresa, usuario, conta, email, erro, options);
    if (!erro.isEmpty())
        return u"Problemas no processo de envio do e-mail!\n"_s + erro +
               u"\nFalha ao realizar envio, tente novamente!"_s;
    return {};
}

} // namespace tarvo::reports
