#include "nfe/nfe_generation_context.h"

#include "framework/core/text_cleanup.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "nfe/nfe_session.h"
#include "nfe/tdm_nfe.h"

namespace tarvo::nfe {

namespace {

QString campoTexto(const db::Dataset &d, const QString &column)
{
    if (!d.Active() || d.IsEmpty())
        return QString();
    const db::Field *f = d.FindField(column);
    return f ? f->AsString().trimmed() : QString();
}

} // namespace

void CarregaParametrosNFe(TdmNFe &dm, int branch)
{
    db::Dataset &p = dm.adodts_NFEParametros;
    p.Close();
    QString sql = p.sql();
    const qsizetype where = sql.indexOf(QLatin1String(" WHERE "), 0, Qt::CaseInsensitive);
    if (where >= 0)
        sql.truncate(where);
    p.setSql(sql + QStringLiteral(" WHERE NFE_COD_DIV = ?"));
    p.setParams({branch});
    p.Open();
    dm.adodtsAutorizacao.Close();
    dm.adodtsAutorizacao.Open();
}

QString RetiraAcentosNFe(TdmNFe &dm, const QString &text)
{
    const QVariant v =
        dm.adoconn().scalar(QStringLiteral("SELECT fn_nfe_retiraracentos(?) AS MENS_CONT"), {text});
    return RetiraApostrofos(v.toString());
}

ContextoGeracaoNFe::ContextoGeracaoNFe(TdmNFe &dm, ValoresNFe &valores, int empresa)
    : dm(dm), valores(valores), empresa(empresa)
{
}

QString ContextoGeracaoNFe::parametro(const QString &column) const
{
    return campoTexto(dm.adodts_NFEParametros, column);
}

QDateTime ContextoGeracaoNFe::parametroDataHora(const QString &column) const
{
    const db::Dataset &d = dm.adodts_NFEParametros;
    if (!d.Active() || d.IsEmpty())
        return {};
    const db::Field *f = d.FindField(column);
    return f ? db::toDateTime(f->Value()) : QDateTime();
}

QString ContextoGeracaoNFe::status(const QString &column) const
{
    return campoTexto(dm.adodts_NFEStatus, column);
}

QDate ContextoGeracaoNFe::dataServidor()
{
    if (!dataServidor_)
        dataServidor_ = dm.adoconn().serverDateTime().date();
    return *dataServidor_;
}

bool ContextoGeracaoNFe::apartirDe(const QString &parameterColumn, bool vazioVale)
{
    const QDateTime d = parametroDataHora(parameterColumn);
    if (!d.isValid())
        return vazioVale;
    return dataServidor() >= d.date();
}

std::optional<db::RowSet> ContextoGeracaoNFe::lidaNaPagina(LeituraNotas leitura,
                                                           qint64 codLanc) const
{
    const auto lidas = daPagina.constFind(leitura);
    if (lidas == daPagina.constEnd())
        return std::nullopt;
    const auto nota = lidas->constFind(codLanc);
    if (nota == lidas->constEnd())
        return std::nullopt;
    return *nota;
}

} // namespace tarvo::nfe
