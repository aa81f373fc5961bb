#include "sales/saldo_verba_vendedor.h"

#include "framework/core/decimal_text.h"
#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "payables/verba_comercial.h"

#include <QSqlQuery>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kEscala = 10000;

ValorVerba dePartes(const DecimalParts &p)
{
    return ValorVerba::deTexto((p.negative ? u"-"_s : QString()) +
                               (p.integer.isEmpty() ? u"0"_s : p.integer) + u"."_s + p.fraction);
}

void exigeEmpresaVendedor(std::optional<int> PCOD_EMP, std::optional<int> PCOD_VEND)
{
    if (!PCOD_EMP || !PCOD_VEND)
        throw Error(u"Informe a empresa e o vendedor."_s);
}

double valor4(const QVariant &v)
{
    return ArredondaValor(v.toDouble(), 4);
}

} // namespace

db::RowSet SP_ERP_CONSVBCOMERCIAL_SINT_ULTFECHTO(db::Database &db, std::optional<int> PCOD_EMP,
                                                 std::optional<int> PCOD_VEND)
{
    exigeEmpresaVendedor(PCOD_EMP, PCOD_VEND);
    // The one balance rule, shared with the closing.
    return payables::SP_ERP_CONSVBCOMERCIAL_SINT_ULTFECHTO(db, *PCOD_EMP, *PCOD_VEND);
}

db::RowSet SP_ERP_CONSVBCOMERCIAL_ANALIT_ULTFECHTO(db::Database &db, std::optional<int> PCOD_EMP,
                                                   std::optional<int> PCOD_VEND,
                                                   const QDateTime &PDATA)
{
    exigeEmpresaVendedor(PCOD_EMP, PCOD_VEND);
    const QDateTime ate = PDATA;
    if (!ate.isValid())
        throw Error(u"Informe a data do extrato."_s);
    // The entries since the last closing; the closing itself carries the balance.
    const int fechamento = payables::UltimoFechamentoVerba(db, *PCOD_EMP, *PCOD_VEND);
    QSqlQuery q = db.exec(u"SELECT DATA, DT_HR_INC, TIPO, VLR_MOVTO FROM VD_VBEXTRATO"
                          " WHERE COD_EMP = ? AND COD_VEND = ? AND COALESCE(STATUS, '0') <> 'C'"
                          " AND SEQ >= ? AND DATA <= ? ORDER BY DATA, SEQ"_s,
                          {*PCOD_EMP, *PCOD_VEND, fechamento, ate.date()});
    db::RowSet result;
    result.columns << u"DATA"_s << u"EXPAND"_s << u"VLR_ENTRADA"_s << u"VLR_SAIDA"_s
                   << u"VLR_SALDO"_s;
    while (q.next()) {
        const QString tipo = q.value(2).toString().trimmed();
        const double valor = valor4(q.value(3));
        const QDate dia = db::toDate(q.value(0));
        const QDate lancado = db::toDate(q.value(1));
        result.rows << QVariantList{QDateTime(dia, QTime(0, 0)),
                                    lancado.isValid() ? QVariant(QDateTime(lancado, QTime(0, 0)))
                                                      : QVariant(),
                                    tipo == u"E"_s ? valor : 0.0,
                                    tipo == u"S"_s ? valor : 0.0, tipo == u"F"_s ? valor : 0.0};
    }
    return result;
}

db::RowSet SP_PDA_CONS_TIPOMOVTOXVBCOM(db::Database &db, std::optional<int> PCOD_EMP,
                                       const QString &PID_PDA, std::optional<int> PCOD_VEND)
{
    exigeEmpresaVendedor(PCOD_EMP, PCOD_VEND);
    if (PID_PDA.trimmed().isEmpty())
        throw Error(u"Informe o PDA."_s);
    QSqlQuery q = db.exec(
        u"SELECT P.COD_TIPO_OP, M.APELIDO, P.COD_DIV, P.PERC_DEDUCAO, P.COD_LSTPRC_AFV"
        " FROM VD_PARAM_VERBAXTPMOVTO P LEFT JOIN VD_TIPOMOVTO M ON M.COD_EMP = P.COD_EMP AND"
        " M.COD_TIPO_OP = P.COD_TIPO_OP WHERE P.COD_EMP = ? AND P.COD_VEND = ? AND"
        " P.ATIVO = 'S' ORDER BY P.COD_TIPO_OP, P.COD_DIV"_s,
        {*PCOD_EMP, *PCOD_VEND});
    return db::RowSet::fromQuery(q);
}

// ---------------------------------------------------------------- ValorVerba

ValorVerba ValorVerba::deValor(const QVariant &value)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray)
        return deTexto(value.toString());
    return dePartes(roundedDecimal(value.toDouble(), 4));
}

ValorVerba ValorVerba::deTexto(const QString &text)
{
    QString t = text.trimmed();
    bool negativo = false;
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        negativo = t.startsWith(QLatin1Char('-'));
        t.remove(0, 1);
    }
    const qsizetype ponto = t.indexOf(QLatin1Char('.'));
    const QString inteira = ponto < 0 ? t : t.left(ponto);
    QString fracao = ponto < 0 ? QString() : t.mid(ponto + 1);
    bool ok = true;
    const qint64 parteInteira = inteira.isEmpty() ? 0 : inteira.toLongLong(&ok);
    if (!ok)
        throw Error(u"Valor inválido: "_s + text);
    // Beyond the fourth decimal: half away from zero.
    const bool sobe = fracao.size() > 4 && fracao.at(4) >= QLatin1Char('5');
    fracao = fracao.left(4).leftJustified(4, QLatin1Char('0'));
    const qint64 parteFracao = fracao.toLongLong(&ok);
    if (!ok)
        throw Error(u"Valor inválido: "_s + text);
    const qint64 unidades = parteInteira * kEscala + parteFracao + (sobe ? 1 : 0);
    return fromUnits(negativo ? -unidades : unidades);
}

QString ValorVerba::toString() const
{
    const qint64 absoluto = units_ < 0 ? -units_ : units_;
    QString texto = QString::number(absoluto / kEscala);
    QString fracao = QStringLiteral("%1").arg(absoluto % kEscala, 4, 10, QLatin1Char('0'));
    while (fracao.endsWith(QLatin1Char('0')))
        fracao.chop(1);
    if (!fracao.isEmpty())
        texto += QLatin1Char('.') + fracao;
    return units_ < 0 ? QLatin1Char('-') + texto : texto;
}

ValorVerba ContribuicaoLinhaVerba(const db::RowSet &rows, qsizetype row)
{
    return ValorVerba::deValor(rows.value(row, u"VLR_SALDO"_s)) +
           ValorVerba::deValor(rows.value(row, u"VLR_ENTRADA"_s)) +
           ValorVerba::deValor(rows.value(row, u"VLR_SAIDA"_s));
}

// ---------------------------------------------------------------- balances

db::RowSet VerbaComercialVendedor::ConsultaSaldoVerbaVendedor(db::Database &db, int company,
                                                              int seller)
{
    saldo_ = {};
    acumulado_ = {};
    const db::RowSet rows = SP_ERP_CONSVBCOMERCIAL_SINT_ULTFECHTO(db, company, seller);
    for (qsizetype i = 0; i < rows.size(); ++i)
        saldo_ += ContribuicaoLinhaVerba(rows, i);
    return rows;
}

ValorVerba VerbaComercialVendedor::AcumulaSaldoVerba(const db::RowSet &rows, qsizetype row)
{
    acumulado_ += ContribuicaoLinhaVerba(rows, row);
    return acumulado_;
}

void VerbaComercialVendedor::CarregaExtratoVerbaComSaldo(db::Dataset &cliente,
                                                         const db::RowSet &origem)
{
    if (cliente.FieldCount() == 0 && cliente.FieldDefs().isEmpty()) {
        cliente.addFieldDef(u"DATA"_s, db::FieldType::DateTime);
        cliente.addFieldDef(u"EXPAND"_s, db::FieldType::DateTime);
        for (const char *campo : {"VLR_ENTRADA", "VLR_SAIDA", "VLR_SALDO", "VLR_SALDO_ATUAL"})
            cliente.addFieldDef(QString::fromLatin1(campo), db::FieldType::Numeric, 0, false, 4);
    }
    if (cliente.Active())
        cliente.EmptyDataSet();
    else
        cliente.CreateDataSet();
    for (qsizetype i = 0; i < origem.size(); ++i) {
        cliente.Append();
        cliente.FieldByName(u"DATA"_s).SetValue(origem.value(i, u"DATA"_s).toDateTime());
        const QVariant expand = origem.value(i, u"EXPAND"_s);
        cliente.FieldByName(u"EXPAND"_s)
            .SetValue(expand.isNull() ? QVariant() : QVariant(expand.toDateTime()));
        for (const char *campo : {"VLR_ENTRADA", "VLR_SAIDA", "VLR_SALDO"})
            cliente.FieldByName(QString::fromLatin1(campo))
                .SetValue(ValorVerba::deValor(origem.value(i, QString::fromLatin1(campo)))
                              .toDouble());
        cliente.FieldByName(u"VLR_SALDO_ATUAL"_s).SetValue(AcumulaSaldoVerba(origem, i).toDouble());
        cliente.Post();
    }
}

db::RowSet ConsultaExtratoVerbaUltFechamento(db::Database &db, int company, int seller,
                                             const QDateTime &data)
{
    return SP_ERP_CONSVBCOMERCIAL_ANALIT_ULTFECHTO(db, company, seller, data);
}

db::RowSet ConsultaTiposMovtoVerbaPDA(db::Database &db, int company, int seller,
                                      const QString &idPda)
{
    return SP_PDA_CONS_TIPOMOVTOXVBCOM(db, company, idPda, seller);
}

} // namespace tarvo::sales
