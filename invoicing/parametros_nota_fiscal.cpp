#include "invoicing/parametros_nota_fiscal.h"

#include "framework/db/database.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace tarvo::invoicing {

namespace {

// The columns by kind; a column the database lacks leaves its field at the default.
const struct {
    const char *coluna;
    QString ParametrosNotaFiscal::*campo;
} kNotaFiscalTextos[] = {
    {"VALIDA_CONS_FISCAL", &ParametrosNotaFiscal::VALIDA_CONS_FISCAL},
    {"CONSIDERA_CODPROD_ALFANUMERICO", &ParametrosNotaFiscal::CONSIDERA_CODPROD_ALFANUMERICO},
    {"RED_ICMS_ST", &ParametrosNotaFiscal::RED_ICMS_ST},
    {"SEGREGA_PED_FILIAL", &ParametrosNotaFiscal::SEGREGA_PED_FILIAL},
    {"ORIGEM_CFOP_NF", &ParametrosNotaFiscal::ORIGEM_CFOP_NF},
    {"HABFATITESLDNEG", &ParametrosNotaFiscal::HABFATITESLDNEG},
    {"CALC_QTDVOLUME_PED", &ParametrosNotaFiscal::CALC_QTDVOLUME_PED},
    {"HAB_PRODUTO_KIT", &ParametrosNotaFiscal::HAB_PRODUTO_KIT},
    {"IND_DIRETA_NF_FECLOTE", &ParametrosNotaFiscal::IND_DIRETA_NF_FECLOTE},
    {"INFFATSLDNEG", &ParametrosNotaFiscal::INFFATSLDNEG},
    {"QTDVOLUME_PED_PERMITE_ALT", &ParametrosNotaFiscal::QTDVOLUME_PED_PERMITE_ALT},
    {"HAB_DIG_ICMS_ST_ENTRADA", &ParametrosNotaFiscal::HAB_DIG_ICMS_ST_ENTRADA},
    {"HAB_CREDITO_ICMS_SN", &ParametrosNotaFiscal::HAB_CREDITO_ICMS_SN},
    {"VALIDA_DT_EMISSAO_NF", &ParametrosNotaFiscal::VALIDA_DT_EMISSAO_NF},
};

const struct {
    const char *coluna;
    int ParametrosNotaFiscal::*campo;
} kNotaFiscalInteiros[] = {
    {"PESQ_ALIQ_LEI_TRANSP", &ParametrosNotaFiscal::PESQ_ALIQ_LEI_TRANSP},
    {"TIPO_ORD_ITENS_NFE", &ParametrosNotaFiscal::TIPO_ORD_ITENS_NFE},
    {"APLI_DESC_NF", &ParametrosNotaFiscal::APLI_DESC_NF},
    {"TIPO_FAT_ITEM", &ParametrosNotaFiscal::TIPO_FAT_ITEM},
};

const struct {
    const char *coluna;
    double ParametrosNotaFiscal::*campo;
} kNotaFiscalNumeros[] = {
    {"PERC_COMISSAO_PADRAO", &ParametrosNotaFiscal::PERC_COMISSAO_PADRAO},
};

const struct {
    const char *coluna;
    std::optional<int> ParametrosNotaFiscal::*campo;
} kNotaFiscalOpcionais[] = {
    {"MIN_RESERVA_GERACAONF", &ParametrosNotaFiscal::MIN_RESERVA_GERACAONF},
};

} // namespace

ParametrosNotaFiscal ParametrosNotaFiscal::le(db::Database &db, int company)
{
    ParametrosNotaFiscal p;
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT * FROM NF_PARAMETROS WHERE COD_EMP = ?"), {company});
    if (!q.next())
        return p;
    p.existe = true;
    const QSqlRecord r = q.record();
    // The column's value, or an invalid one when the database lacks the column.
    const auto valor = [&](const char *coluna) {
        const int i = r.indexOf(QString::fromLatin1(coluna));
        return i < 0 ? QVariant() : q.value(i);
    };
    for (const auto &c : kNotaFiscalTextos)
        p.*c.campo = valor(c.coluna).toString().trimmed();
    for (const auto &c : kNotaFiscalInteiros)
        p.*c.campo = valor(c.coluna).toInt();
    for (const auto &c : kNotaFiscalNumeros)
        p.*c.campo = valor(c.coluna).toDouble();
    for (const auto &c : kNotaFiscalOpcionais) {
        const QVariant v = valor(c.coluna);
        if (v.isValid() && !v.isNull())
            p.*c.campo = v.toInt();
    }
    return p;
}

} // namespace tarvo::invoicing
