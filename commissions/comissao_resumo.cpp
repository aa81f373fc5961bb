#include "commissions/comissao_resumo.h"

#include "commissions/comissao_liquidacao.h"
#include "framework/core/rounding.h"

#include <map>

namespace tarvo::commissions {

using namespace Qt::StringLiterals;

namespace {

// Sums the lines per seller name and percentage.
db::RowSet resumo(const db::RowSet &linhas)
{
    const qsizetype nome = linhas.requireColumn(u"NOME_VEND"_s);
    const qsizetype perc = linhas.requireColumn(u"PERC_COMISSAO_ITEM"_s);
    const qsizetype base = linhas.requireColumn(u"BASECALC_COMISSAO_ITEM"_s);
    const qsizetype item = linhas.requireColumn(u"VLR_COMISSAO_ITEM"_s);
    const qsizetype dif = linhas.requireColumn(u"COMISSAO_DIFERENCIADA"_s);
    const qsizetype valorPed = linhas.requireColumn(u"PROD_VR"_s);
    std::map<std::pair<QString, qint64>, std::pair<double, double>> somas;
    for (const QVariantList &l : linhas.rows) {
        auto &s = somas[{l[nome].toString(), qRound64(l[perc].toDouble() * 100)}];
        const bool diferenciada = l[dif].toDouble() != 0;
        // A differentiated line has no base: its sales are the items' value.
        s.first = ArredondaValor(
            s.first + (diferenciada ? l[valorPed].toDouble() : l[base].toDouble()), 2);
        s.second = ArredondaValor(s.second + l[item].toDouble() + l[dif].toDouble(), 2);
    }
    db::RowSet out;
    out.columns = {u"NOME"_s, u"COMISSAO"_s, u"VR_VENDAS"_s, u"VR_COMISSAO"_s};
    for (const auto &[chave, s] : somas)
        out.rows << QVariantList{chave.first, double(chave.second) / 100.0, s.first, s.second};
    return out;
}

} // namespace

db::RowSet SP_ERP_COMISSAO_POR_VENDEDOR_LIQ(db::Database &db,
                                           const SP_ERP_COMISSAO_POR_VENDEDOR_LIQ_Args &a)
{
    SP_ERP_CONSCOMISSAOVENDAS_LIQUIDACAO_Args c;
    c.PCOD_EMP = a.PCOD_EMP;
    c.PCOD_DIV = a.PCOD_DIV;
    c.PDT_INI = a.PDT_INI;
    c.PDT_FIM = a.PDT_FIM;
    c.PCOD_VEND = a.PCOD_VEND;
    c.PTIPO_CONS = a.PTIPO_CONS;
    c.PTIPO_EMI = 2; // per item, so a differentiated item keeps its value
    return resumo(SP_ERP_CONSCOMISSAOVENDAS_LIQUIDACAO(db, c));
}

db::RowSet SP_ERP_COMISSAO_POR_VENDEDOR_FAT(db::Database &db,
                                           const SP_ERP_COMISSAO_POR_VENDEDOR_FAT_Args &a)
{
    ConsultaFaturamento c;
    c.company = a.PCOD_EMP;
    c.tipoData = a.PTIPO_DATA;
    c.inicio = a.PDT_INI;
    c.fim = a.PDT_FIM;
    c.vendedor = a.PCOD_VEND;
    c.tipoCons = a.PTIPO_CONS;
    c.filiais = a.PCOD_DIV;
    return resumo(ConsultaComissaoFaturamento(db, c));
}

std::optional<QString> ValidaComissaoVI(const QList<int> &filiais, const QDate &inicio,
                                        const QDate &fim)
{
    if (filiais.isEmpty())
        return u"Informe ao menos uma filial!"_s;
    if (fim < inicio)
        return u"A data inicial é maior que a final"_s;
    return std::nullopt;
}

TotaisResumo TotalizaResumo(const db::RowSet &rows, const QString &nome)
{
    TotaisResumo t;
    const qsizetype n = rows.requireColumn(u"NOME"_s);
    const qsizetype v = rows.requireColumn(u"VR_VENDAS"_s);
    const qsizetype c = rows.requireColumn(u"VR_COMISSAO"_s);
    for (const QVariantList &r : rows.rows) {
        if (!nome.isNull() && r[n].toString() != nome)
            continue;
        ++t.registros;
        t.vendas = ArredondaValor(t.vendas + r[v].toDouble(), 2);
        t.comissao = ArredondaValor(t.comissao + r[c].toDouble(), 2);
    }
    return t;
}

} // namespace tarvo::commissions
