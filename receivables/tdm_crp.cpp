#include "receivables/tdm_crp.h"

#include "framework/core/errors.h"
#include "framework/db/customer_key.h"
#include "framework/db/database.h"

#include <QDate>

namespace tarvo::receivables {

namespace {

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

// The rows `select` (a text with one %1) gives over the dataset's own query, with its values:
// what a calculated field needs for every record, in one read per opening.
db::Dataset &overRows(db::Dataset &reader, db::Dataset &source, const QString &select)
{
    reader.Close();
    reader.setSql(select.arg(source.sql()));
    reader.setParams(source.params());
    for (const QString &name : source.paramNames())
        reader.ParamByName(name).SetValue(source.ParamByName(name).Value());
    reader.Open();
    return reader;
}

QPair<int, int> keyOf(db::Dataset &d, const char *company, const char *code)
{
    return {d.FieldByName(text(company)).AsInteger(), d.FieldByName(text(code)).AsInteger()};
}

} // namespace

Tdm_crp::Tdm_crp(db::Database &connection)
    : adodts_CRParametros(connection), tb_titulo(connection), tb_parcelas(connection),
      adodtsTitulos(connection), adodtsParcelas(connection), adoqrySelect(connection),
      adoqryInsertReceber(connection), db_(&connection)
{
    adodts_CRParametros.setName(QStringLiteral("adodts_CRParametros"));
    adodts_CRParametros.setSql(QStringLiteral("select * from cr_parametros"));

    tb_titulo.setName(QStringLiteral("tb_titulo"));
    // Each caller gives its own filter: opened as it stands, a whole table reads nothing.
    tb_titulo.setSql(QStringLiteral("select * from CR_TITULO WHERE COD_EMP = 0"));
    tb_titulo.addCalculatedText("NOME_CLI", 40);
    tb_titulo.BeforeOpen = [this](db::Dataset &) { nomesLidos_ = false; };
    tb_titulo.OnCalcFields = [this](db::Dataset &d) { tb_tituloCalcFields(d); };

    tb_parcelas.setName(QStringLiteral("tb_parcelas"));
    tb_parcelas.setSql(QStringLiteral("select * from CR_parcelas WHERE COD_EMP = 0"));
    tb_parcelas.setUpdateTable(QStringLiteral("CR_PARCELAS"));
    tb_parcelas.BeforeDelete = [this](db::Dataset &d) { tb_parcelasBeforeDelete(d); };

    adodtsTitulos.setName(QStringLiteral("adodtsTitulos"));
    adodtsTitulos.setSql(
        QStringLiteral("SELECT TIT.*, CLI.NOME_FANTASIA AS NOME_CLI, DIV.RAZAO_SOCIAL,"
                       " CPG.DESCRICAO AS DESC_CPG FROM CR_TITULO TIT"
                       " LEFT JOIN TCLIENTES CLI ON (") +
        db::customerCompany(connection, QStringLiteral("CLI")) +
        QStringLiteral(" = TIT.COD_EMP AND CLI.COD_CLI = TIT.COD_CLI) LEFT JOIN TDIVISAO DIV ON"
                       " (DIV.COD_EMP = TIT.COD_EMP AND DIV.COD_DIV = TIT.COD_DIV) LEFT JOIN"
                       " TCPG CPG ON (CPG.COD_EMP = TIT.COD_EMP AND"
                       " CPG.COD_PAGTO = TIT.COD_PAGTO) WHERE TIT.COD_EMP = 0"));
    adodtsTitulos.addCalculatedText("DESCR_SITUACAO", 40);
    adodtsTitulos.OnCalcFields = [this](db::Dataset &d) { adodtsTitulosCalcFields(d); };

    adodtsParcelas.setName(QStringLiteral("adodtsParcelas"));
    adodtsParcelas.setSql(QStringLiteral("SELECT * FROM CR_PARCELAS WHERE COD_EMP = 0"));
    adodtsParcelas.addCalculatedText("SEUNUMERO", 20);
    adodtsParcelas.BeforeOpen = [this](db::Dataset &) { seuNumerosLidos_ = false; };
    adodtsParcelas.OnCalcFields = [this](db::Dataset &d) { adodtsParcelasCalcFields(d); };

    adoqrySelect.setName(QStringLiteral("adoqrySelect"));
    adoqryInsertReceber.setName(QStringLiteral("adoqryInsertReceber"));
}

void Tdm_crp::DataModuleCreate()
{
    adodts_CRParametros.Close();
    adodts_CRParametros.Open();
}

QVariant Tdm_crp::Parametro(const char *column)
{
    if (!adodts_CRParametros.Active())
        adodts_CRParametros.Open();
    if (adodts_CRParametros.IsEmpty())
        return QVariant();
    return adodts_CRParametros.FieldByName(text(column)).Value();
}

QString Tdm_crp::msgTituloLiquidado()
{
    return QStringLiteral("Título já liquidado, exclusão não permitida !");
}

void Tdm_crp::tb_tituloCalcFields(db::Dataset &d)
{
    if (!nomesLidos_) {
        // Every customer of the opened titles at once, each by its own company: the titles'
        // customers first, each then found by its key (an EXISTS over them walked the register).
        db::Dataset reader(*db_);
        overRows(reader, tb_titulo,
                 QStringLiteral("SELECT C.COD_EMP, C.COD_CLI, C.NOME_FANTASIA FROM (SELECT"
                                " DISTINCT COD_EMP, COD_CLI FROM (%1) T0) T JOIN TCLIENTES C ON ") +
                     db::customerCompany(*db_, QStringLiteral("C")) +
                     QStringLiteral(" = T.COD_EMP AND C.COD_CLI = T.COD_CLI"));
        nomesClientes_.clear();
        for (reader.First(); !reader.Eof(); reader.Next())
            nomesClientes_.insert(keyOf(reader, "COD_EMP", "COD_CLI"),
                                  reader.FieldByName(QStringLiteral("NOME_FANTASIA")).AsString());
        nomesLidos_ = true;
    }
    d.FieldByName(QStringLiteral("NOME_CLI"))
        .SetValue(nomesClientes_.value(keyOf(d, "COD_EMP", "COD_CLI")));
}

void Tdm_crp::tb_parcelasBeforeDelete(db::Dataset &d)
{
    // A refusal, not a box: the delete may run inside the caller's transaction.
    if (!d.FieldByName(QStringLiteral("DT_PAGTO")).IsNull())
        throw Error(msgTituloLiquidado());
}

void Tdm_crp::adodtsTitulosCalcFields(db::Dataset &d)
{
    const QString situacao = d.FieldByName(QStringLiteral("SITUACAO")).AsString().trimmed();
    QString descricao = QStringLiteral("INDEFINIDO");
    if (situacao == QLatin1String("A"))
        descricao = QStringLiteral("ABERTO");
    else if (situacao == QLatin1String("F"))
        descricao = QStringLiteral("LIQUIDADO");
    d.FieldByName(QStringLiteral("DESCR_SITUACAO")).SetValue(descricao);
}

void Tdm_crp::adodtsParcelasCalcFields(db::Dataset &d)
{
    if (d.FieldByName(QStringLiteral("BOLID")).AsInteger() <= 0)
        return;
    if (!seuNumerosLidos_) {
        db::Dataset reader(*db_);
        overRows(reader, adodtsParcelas,
                 QStringLiteral("SELECT B.COD_EMP, B.NOSSONUMERO, B.SEUNUMERO FROM "
                                "CB_BOLETOCOBRANCA B WHERE EXISTS (SELECT 1 FROM (%1) P WHERE "
                                "P.COD_EMP = B.COD_EMP AND P.BOLID = B.NOSSONUMERO)"));
        seuNumeros_.clear();
        for (reader.First(); !reader.Eof(); reader.Next())
            seuNumeros_.insert(keyOf(reader, "COD_EMP", "NOSSONUMERO"),
                               reader.FieldByName(QStringLiteral("SEUNUMERO")).AsString());
        seuNumerosLidos_ = true;
    }
    d.FieldByName(QStringLiteral("SEUNUMERO"))
        .SetValue(seuNumeros_.value(keyOf(d, "COD_EMP", "BOLID")));
}

QString MontaMensagemBoleto(const QString &templateText, const QString &amountText,
                            const QString &dueDateText)
{
    QString amount = amountText.trimmed();
    amount.remove(QLatin1Char(','));
    amount.replace(QLatin1Char('.'), QLatin1Char(','));

    const QString dueText = dueDateText.trimmed();
    const QDate due = QDate::fromString(dueText, QStringLiteral("MM/dd/yyyy"));
    const QString dueShown = due.isValid() ? due.toString(QStringLiteral("dd/MM/yyyy")) : dueText;

    QString message = templateText;
    message.replace(QStringLiteral("#VALOR"), amount);
    message.replace(QStringLiteral("#DATA"), dueShown);
    return message;
}

QString MontaMensagemBoleto(Tdm_crp &dm, const QString &amountText, const QString &dueDateText)
{
    return MontaMensagemBoleto(dm.Parametro("MSG_INST_CAIXA_DESC_TOTAL").toString(), amountText,
                               dueDateText);
}

} // namespace tarvo::receivables
