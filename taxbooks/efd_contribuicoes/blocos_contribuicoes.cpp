// Blocks C and D of the EFD Contribuições run, establishment by establishment: invoices with
// their items or NFC-e summaries, the cash registers and their reductions Z, the consolidations,
// the electricity bills and the SAT equipment; then the transport documents. Each branch's
// documents are read in pages by key, each page with its items and NFC-e summaries in one
// search, never one search per document nor the whole month at once.

#include "framework/app/job_runner.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "taxbooks/efd/sped_catalogue.h"
#include "taxbooks/efd_contribuicoes/gerador_contribuicoes.h"
#include "taxbooks/efd_contribuicoes/rotinas_contribuicoes.h"
#include "taxbooks/efd_work_tables.h"

#include <QHash>

namespace tarvo::taxbooks::efd_contribuicoes {

namespace {

using db::RowSet;

// Documents per page of the documental run: its memory is bounded by one page's items.
constexpr qsizetype kDocumentosPorPagina = 500;

QString s(const char *t)
{
    return QString::fromUtf8(t);
}

// A day read back from a work table on either engine (SQLite may keep it as text).
QDate diaDe(const QVariant &valor)
{
    return valor.typeId() == QMetaType::QString
               ? QDate::fromString(valor.toString().left(10), Qt::ISODate)
               : db::toDate(valor);
}

QString texto(const RowSet &r, qsizetype linha, const char *coluna)
{
    const QVariant v = r.value(linha, s(coluna));
    return v.isNull() ? QString() : v.toString().trimmed();
}

// A column as the writer takes it: null stays null, texts are trimmed, numbers and dates pass.
QVariant campo(const RowSet &r, qsizetype linha, const char *coluna)
{
    const QVariant v = r.value(linha, s(coluna));
    if (v.isNull())
        return QVariant();
    return v.typeId() == QMetaType::QString ? QVariant(v.toString().trimmed()) : v;
}

// A record's fields by name, each from the row's column of the same name.
efd::CamposNomeados nomeados(const RowSet &r, qsizetype linha,
                             std::initializer_list<const char *> cols)
{
    efd::CamposNomeados l;
    for (const char *c : cols)
        l.push_back({c, campo(r, linha, c)});
    return l;
}

QVariantList campos(const RowSet &r, qsizetype linha, std::initializer_list<const char *> cols)
{
    QVariantList l;
    for (const char *c : cols)
        l << (c == nullptr ? QVariant() : campo(r, linha, c));
    return l;
}

// The rows of a set by one column's text (or two columns' joined), in the set's order.
QHash<QString, QList<qsizetype>> porChave(const RowSet &r, const char *coluna,
                                          const char *segunda = nullptr)
{
    QHash<QString, QList<qsizetype>> h;
    for (qsizetype i = 0; i < r.size(); ++i)
        h[texto(r, i, coluna) + (segunda ? u'|' + texto(r, i, segunda) : QString())].append(i);
    return h;
}

class BlocoC {
public:
    BlocoC(ContextoGeracao &ctx, qsizetype estabelecimento)
        : ctx_(ctx), filial_(ctx.estabelecimentos.value(estabelecimento, s("COD_DIV")).toInt()),
          cnpj_(texto(ctx.estabelecimentos, estabelecimento, "CNPJ"))
    {
    }

    void gera()
    {
        ctx_.ctl.checkCancel();
        documentos_ = IdentificadoresC100(ctx_.db, parametrosDocumentos());
        carregaReducoes();
        const RowSet sat = ctx_.pesquisa([&] {
            return ctx_.param.C860(ctx_.db, ctx_.param.empresa, QString::number(filial_),
                                   ctx_.param.DataInicial, ctx_.param.DataFinal);
        });
        if (documentos_.isEmpty() && reducoes_.isEmpty())
            return; // nothing of the branch's own: no C010, C500 or C860 either
        ctx_.registro(s("C010"), {cnpj_, ctx_.param.documental() ? s("2") : s("1")});
        const int tipo = ctx_.param.TipoDocumento;
        if (ctx_.param.documental()) {
            documentosDocumental();
            if (tipo != 2 && !reducoes_.isEmpty() && ctx_.param.geraC170())
                grupoEcf();
        } else {
            if (tipo == 0 || tipo == 1)
                consolidacao(true);
            if (tipo == 0 || tipo == 2)
                consolidacao(false);
            if (tipo == 0 || tipo == 3)
                grupoC490();
        }
        if (ctx_.param.geraC500())
            grupoC500();
        grupoC860(sat);
    }

private:
    QString progresso(const char *texto) const { return s(texto) + QString::number(filial_); }

    // The branch's cash registers that issue coupons, and their reductions Z of the month; by
    // register, so that the search is bounded by the whole key of the reductions.
    void carregaReducoes()
    {
        QSqlQuery c = ctx_.db.exec(s("SELECT COD_CAIXA AS ECF_CX, MODIMPECF AS ECF_MOD,"
                                     " NR_SERIE_EQP AS ECF_FAB FROM PV_CAIXAS WHERE COD_EMP = ?"
                                     " AND COD_DIV = ? AND TIPO_EMISSAO = 0 ORDER BY COD_CAIXA"),
                                   {ctx_.param.empresa, filial_});
        caixas_ = RowSet::fromQuery(c);
        QVariantList registradoras;
        QStringList marcas;
        for (qsizetype i = 0; i < caixas_.size(); ++i) {
            registradoras << caixas_.value(i, s("ECF_CX"));
            marcas << s("?");
        }
        if (registradoras.isEmpty()) {
            reducoes_ = RowSet();
            return;
        }
        QSqlQuery q = ctx_.db.exec(
            s("SELECT TOT.COD_CXA, TOT.DATA AS DT_DOC, TOT.CONT_REINICIO AS CRO,"
              " TOT.CONT_REDUCAO AS CRZ, TOT.CONT_FIM AS NUM_COO_FIN, TOT.VLR_TOTAL AS GT_FIN,"
              " TOT.VLR_VENDA_BRT AS VL_BRT FROM NF_TOTECF TOT WHERE TOT.COD_EMP = ?"
              " AND TOT.COD_FIL = ? AND TOT.COD_CXA IN (") +
                marcas.join(s(", ")) +
                s(") AND TOT.DATA >= ? AND TOT.DATA < ? ORDER BY TOT.COD_CXA, TOT.DATA"),
            QVariantList{ctx_.param.empresa, filial_} + registradoras +
                QVariantList{ctx_.param.DataInicial, ctx_.param.DataFinal.addDays(1)});
        reducoes_ = RowSet::fromQuery(q);
    }

    SP_ERP_CONSNF_EFD_REGC100_Args parametrosDocumentos() const
    {
        return {.PCOD_EMP = ctx_.param.empresa,
                .PCOD_DIV = QString::number(filial_),
                .PDT_INI = ctx_.param.DataInicial,
                .PDT_FIM = ctx_.param.DataFinal,
                .PTIPO = ctx_.param.TipoDocumento,
                .PIGNORA_ENF_DECLA = ctx_.parametroEfd("IGNORA_ENF_DECLA_ICMS_ST")};
    }

    // The branch's month, for the consolidations and their details.
    DetalheConsolidacao_Args periodoDaFilial() const
    {
        return {.PCOD_EMP = ctx_.param.empresa,
                .PCOD_DIV = QString::number(filial_),
                .PDT_INI = ctx_.param.DataInicial,
                .PDT_FIM = ctx_.param.DataFinal};
    }

    void documentosDocumental()
    {
        ctx_.ctl.setStatus(progresso("4/5 - Gerando Registro C100 e C170. Filial: "));
        ctx_.ctl.setMaximum(int(documentos_.size()));
        for (qsizetype inicio = 0; inicio < documentos_.size(); inicio += kDocumentosPorPagina) {
            paginaDocumental(documentos_.mid(inicio, kDocumentosPorPagina));
        }
    }

    // The documents of one page of keys with their items or NFC-e summaries.
    void paginaDocumental(const QList<qint64> &chaves)
    {
        SP_ERP_CONSNF_EFD_REGC100_Args p = parametrosDocumentos();
        p.PID_C100_LISTA = chaves;
        const RowSet d = ctx_.pesquisa([&] { return SP_ERP_CONSNF_EFD_REGC100(ctx_.db, p); });
        const RowSet itens = ctx_.pesquisa([&] {
            return SP_ERP_CONSNF_ITENS_EFD_REGC170(
                ctx_.db, {.PCOD_EMP = p.PCOD_EMP,
                          .PCOD_DIV = p.PCOD_DIV,
                          .PDT_INI = p.PDT_INI,
                          .PDT_FIM = p.PDT_FIM,
                          .PTIPO = p.PTIPO,
                          .PIGNORA_ENF_DECLA = p.PIGNORA_ENF_DECLA,
                          .PTIPO_GER = 0,
                          .PCOD_PROD_STRING = ctx_.param.codigoAlfanumerico ? s("S") : s("N"),
                          .PID_C100_LISTA = chaves});
        });
        const RowSet resumos = ctx_.pesquisa([&] {
            return PRC_ERP_CONS_C175(ctx_.db, {.PCOD_EMP = p.PCOD_EMP,
                                               .PCOD_DIV = p.PCOD_DIV,
                                               .PDT_INI = p.PDT_INI,
                                               .PDT_FIM = p.PDT_FIM,
                                               .PID_C100_LISTA = chaves});
        });
        const auto itensDe = porChave(itens, "ID_C100");
        const auto resumosDe = porChave(resumos, "ID_C100");
        for (qsizetype i = 0; i < d.size(); ++i) {
            ctx_.ctl.checkCancel();
            const QString sit = texto(d, i, "COD_SIT");
            if (sit == u"02" || sit == u"04" || sit == u"05") {
                const efd::CamposNomeados c100 = nomeados(
                    d, i, {"IND_OPER", "IND_EMIT", "COD_MOD", "COD_SIT", "SER", "NUM_DOC", "CHV_NFE"});
                ctx_.registro(s("C100"), catalogo().valores(s("C100"), c100));
                ctx_.ctl.advance();
                continue;
            }
            efd::CamposNomeados c100 = nomeados(
                d, i, {"IND_OPER",   "IND_EMIT",   "COD_MOD",       "COD_SIT",    "SER",
                       "NUM_DOC",    "CHV_NFE",    "DT_DOC",        "DT_E_S",     "VL_DOC",
                       "IND_PGTO",   "VL_DESC",    "VL_ABAT_NT",    "VL_MERC",    "VL_FRT",
                       "VL_SEG",     "VL_OUT_DA",  "VL_BC_ICMS",    "VL_ICMS",    "VL_BC_ICMS_ST",
                       "VL_ICMS_ST", "VL_IPI",     "VL_PIS",        "VL_COFINS",  "VL_PIS_ST",
                       "VL_COFINS_ST"});
            c100.push_back({"COD_PART", campo(d, i, "COD_PARTICIPANTE")});
            c100.push_back({"IND_FRT", campo(d, i, "IND_FRT_ATUAL")});
            ctx_.registro(s("C100"), catalogo().valores(s("C100"), c100));
            const QString id = texto(d, i, "ID_C100");
            if (texto(d, i, "COD_MOD") != u"65") {
                for (qsizetype k : itensDe.value(id))
                    ctx_.registro(s("C170"), registroC170(itens, k));
            } else {
                for (qsizetype k : resumosDe.value(id))
                    ctx_.registro(
                        s("C175"),
                        campos(resumos, k,
                               {"CFOP", "VL_OPR", "VL_DESC", "CST_PIS", "VL_BC_PIS", "ALIQ_PIS",
                                "QUANT_BC_PIS", "ALIQ_PIS_QUANT", "VL_PIS", "CST_COFINS",
                                "VL_BC_COFINS", "ALIQ_COFINS", "QUANT_BC_COFINS",
                                "ALIQ_COFINS_QUANT", "VL_COFINS", "COD_CTA", "INFO_COMPL"}));
            }
            ctx_.ctl.advance();
        }
    }

    static QVariantList registroC170(const RowSet &r, qsizetype k)
    {
        return campos(r, k,
                      {"NUM_ITEM",
                       "COD_ITEM_EMIT",
                       "DESCR_COM",
                       "QTD",
                       "UNID",
                       "VL_ITEM",
                       "VL_DESC",
                       "IND_MOV",
                       "CST_ICMS",
                       "CFOP",
                       nullptr,
                       "VL_BC_ICMS",
                       "ALIQ_ICMS",
                       "VL_ICMS",
                       "VL_BC_ICMS_ST",
                       "ALIQ_ST",
                       "VL_ICMS_ST",
                       "IND_APUR",
                       "CST_IPI",
                       "COD_ENQ",
                       "VL_BC_IPI",
                       "ALIQ_IPI",
                       "VL_IPI",
                       "CST_PIS_TRATADA",
                       "VL_BC_PIS",
                       "ALIQ_PIS",
                       "QUANT_BC_PIS_TRATADA",
                       "ALIQ_PIS_QUANT_TRATADA",
                       "VL_PIS",
                       "CST_COFINS_TRATADA",
                       "VL_BC_COFINS",
                       "ALIQ_COFINS",
                       "QUANT_BC_COFINS_TRATADA",
                       "ALIQ_COFINS_QUANT_TRATADA",
                       "VL_COFINS",
                       "COD_CTA"});
    }

    // C400 per cash register with its reductions Z (C405) and each day's item summary, PIS
    // lines first, then COFINS.
    void grupoEcf()
    {
        const RowSet &caixas = caixas_;
        const auto reducoesDe = porChave(reducoes_, "COD_CXA");
        for (qsizetype c = 0; c < caixas.size(); ++c) {
            const QList<qsizetype> dias = reducoesDe.value(texto(caixas, c, "ECF_CX"));
            if (dias.isEmpty())
                continue; // a register without a reduction in the month
            ctx_.registro(s("C400"), {s("2D"), campo(caixas, c, "ECF_MOD"),
                                      campo(caixas, c, "ECF_FAB"), campo(caixas, c, "ECF_CX")});
            ctx_.ctl.setStatus(progresso("5/5 - Gerando Registros do ECF Documental. Filial: "));
            ctx_.ctl.setMaximum(int(dias.size()));
            for (qsizetype z : dias) {
                ctx_.registro(s("C405"),
                              campos(reducoes_, z,
                                     {"DT_DOC", "CRO", "CRZ", "NUM_COO_FIN", "GT_FIN", "VL_BRT"}));
                const RowSet itens = ctx_.pesquisa([&] {
                    return SP_ERP_CONSITENSECF_EFD_REGC481_C485(
                        ctx_.db, ctx_.param.empresa, QString::number(filial_),
                        diaDe(reducoes_.value(z, s("DT_DOC"))),
                        caixas.value(c, s("ECF_CX")).toString());
                });
                for (bool pis : {true, false})
                    for (qsizetype k = 0; k < itens.size(); ++k)
                        ctx_.registro(
                            pis ? s("C481") : s("C485"),
                            {campo(itens, k, pis ? "CST_PIS" : "CST_COFINS"),
                             campo(itens, k, "VL_ITEM"), campo(itens, k, "VL_BC_PIS_COFINS"),
                             campo(itens, k, pis ? "ALIQ_PIS" : "ALIQ_COFINS"), QVariant(),
                             QVariant(),
                             ArredondaValor(
                                 itens.value(k, pis ? s("VL_PIS") : s("VL_COFINS")).toDouble(), 2),
                             campo(itens, k, "COD_PROD"),
                             campo(itens, k, pis ? "COD_CTCONT_PIS" : "COD_CTCONT_COFINS")});
                ctx_.ctl.advance();
            }
        }
    }

    // C180 (sales) or C190 (acquisitions) per product, each followed by its PIS and COFINS
    // details. The product code goes to the details as text: an alphanumeric code is no fault.
    void consolidacao(bool vendas)
    {
        const DetalheConsolidacao_Args p = periodoDaFilial();
        const RowSet produtos = ctx_.pesquisa([&] {
            return (vendas ? &PRC_ERP_CONS_C180 : &PRC_ERP_CONS_C190)(
                ctx_.db, p.PCOD_EMP, p.PCOD_DIV, p.PDT_INI, p.PDT_FIM);
        });
        const RowSet pis = ctx_.pesquisa(
            [&] { return (vendas ? &PRC_ERP_CONS_C181 : &PRC_ERP_CONS_C191)(ctx_.db, p); });
        const RowSet cofins = ctx_.pesquisa(
            [&] { return (vendas ? &PRC_ERP_CONS_C185 : &PRC_ERP_CONS_C195)(ctx_.db, p); });
        const auto pisDe = porChave(pis, "COD_MOD", "COD_ITEM");
        const auto cofinsDe = porChave(cofins, "COD_MOD", "COD_ITEM");
        ctx_.ctl.setStatus(progresso(vendas
                                         ? "4/6 - Gerando Registros C180, C181 e C185. Filial: "
                                         : "5/6 - Gerando Registros C190, C191 e C195. Filial: "));
        ctx_.ctl.setMaximum(int(produtos.size()));
        for (qsizetype i = 0; i < produtos.size(); ++i) {
            ctx_.ctl.checkCancel();
            ctx_.registro(vendas ? s("C180") : s("C190"),
                          campos(produtos, i,
                                 {"COD_MOD", vendas ? "DT_DOC_INI" : "DT_REF_INI",
                                  vendas ? "DT_DOC_FIN" : "DT_REF_FIN", "COD_ITEM", "COD_NCM",
                                  "EX_IPI", "VL_TOT_ITEM"}));
            const QString item =
                texto(produtos, i, "COD_MOD") + u'|' + texto(produtos, i, "COD_ITEM");
            for (qsizetype k : pisDe.value(item))
                ctx_.registro(vendas ? s("C181") : s("C191"), detalhe(pis, k, true, vendas));
            for (qsizetype k : cofinsDe.value(item))
                ctx_.registro(vendas ? s("C185") : s("C195"), detalhe(cofins, k, false, vendas));
            ctx_.ctl.advance();
        }
    }

    static QVariantList detalhe(const RowSet &r, qsizetype k, bool pis, bool vendas)
    {
        QVariantList l;
        if (!vendas)
            l << campo(r, k, "CNPJ_CPF_PART");
        return l + campos(r, k,
                          {pis ? "CST_PIS" : "CST_COFINS", "CFOP", "VL_ITEM", "VL_DESC",
                           pis ? "VL_BC_PIS" : "VL_BC_COFINS", pis ? "ALIQ_PIS" : "ALIQ_COFINS",
                           pis ? "QUANT_BC_PIS" : "QUANT_BC_COFINS",
                           pis ? "ALIQ_PIS_QUANT" : "ALIQ_COFINS_QUANT",
                           pis ? "VL_PIS" : "VL_COFINS", "COD_CTA"});
    }

    // Each C490 is followed by the branch's whole C491 and C495 lists, as the consolidation
    // has always been written.
    void grupoC490()
    {
        const DetalheConsolidacao_Args p = periodoDaFilial();
        const RowSet c490 = ctx_.pesquisa([&] {
            return PRC_ERP_CONS_C490(ctx_.db, p.PCOD_EMP, p.PCOD_DIV, p.PDT_INI, p.PDT_FIM);
        });
        const RowSet c491 = ctx_.pesquisa([&] { return PRC_ERP_CONS_C491(ctx_.db, p); });
        const RowSet c495 = ctx_.pesquisa([&] { return PRC_ERP_CONS_C495(ctx_.db, p); });
        for (qsizetype i = 0; i < c490.size(); ++i) {
            if (texto(c490, i, "DT_DOC_INI").isEmpty())
                continue;
            ctx_.registro(s("C490"),
                          {campo(c490, i, "DT_DOC_INI"), campo(c490, i, "DT_DOC_FIN"), s("2D")});
            for (bool pis : {true, false}) {
                const RowSet &r = pis ? c491 : c495;
                ctx_.ctl.setStatus(
                    progresso("6/6 - Gerando Registros C490, C491 e C495. Filial: "));
                ctx_.ctl.setMaximum(int(r.size()));
                for (qsizetype k = 0; k < r.size(); ++k) {
                    ctx_.registro(pis ? s("C491") : s("C495"),
                                  campos(r, k,
                                         {"COD_ITEM", pis ? "CST_PIS" : "CST_COFINS", "CFOP",
                                          "VL_ITEM", pis ? "VL_BC_PIS" : "VL_BC_COFINS",
                                          pis ? "ALIQ_PIS" : "ALIQ_COFINS",
                                          pis ? "QUANT_BC_PIS" : "QUANT_BC_COFINS",
                                          pis ? "ALIQ_PIS_QUANT" : "ALIQ_COFINS_QUANT",
                                          pis ? "VL_PIS" : "VL_COFINS", "COD_CTA"}));
                    ctx_.ctl.advance();
                }
            }
        }
    }

    void grupoC500()
    {
        const RowSet r = ctx_.pesquisa([&] {
            return SP_ERP_CONS_EFD_REGC500(ctx_.db, ctx_.param.empresa,
                                           QStringLiteral("(%1)").arg(filial_),
                                           ctx_.param.DataInicial, ctx_.param.DataFinal);
        });
        for (qsizetype i = 0; i < r.size(); ++i) {
            // no sub-series (SUB) nor complementary-information code (COD_INF)
            efd::CamposNomeados c500 =
                nomeados(r, i, {"COD_PART", "COD_MOD", "COD_SIT", "SER", "NUM_DOC", "DT_DOC",
                                "DT_ENT", "VL_DOC", "VL_ICMS", "VL_PIS", "VL_COFINS"});
            if (ctx_.versao >= 6)
                c500.push_back({"CHV_DOCe", campo(r, i, "CHAVE_FISCAL_ELETRONICA")});
            ctx_.registro(s("C500"), catalogo().valores(s("C500"), c500));
            // the bill's value is both the item value and the base
            ctx_.registro(s("C501"), campos(r, i,
                                            {"CST_PIS", "VL_DOC", "NAT_BC_CRED", "VL_DOC",
                                             "ALIQ_PIS", "VL_PIS", "COD_CTA_PIS"}));
            ctx_.registro(s("C505"), campos(r, i,
                                            {"CST_COFINS", "VL_DOC", "NAT_BC_CRED", "VL_DOC",
                                             "ALIQ_COFINS", "VL_COFINS", "COD_CTA_COFINS"}));
        }
    }

    void grupoC860(const RowSet &sat)
    {
        for (qsizetype i = 0; i < sat.size(); ++i) {
            ctx_.registro(s("C860"),
                          campos(sat, i, {"COD_MOD", "NR_SAT", "DT_DOC", "DOC_INI", "DOC_FIM"}));
            const RowSet itens = ctx_.pesquisa([&] {
                return PRC_ERP_CONS_C870(ctx_.db, ctx_.param.empresa, QString::number(filial_),
                                         texto(sat, i, "NR_SAT"), diaDe(sat.value(i, s("DT_DOC"))));
            });
            for (qsizetype k = 0; k < itens.size(); ++k)
                ctx_.registro(s("C870"),
                              campos(itens, k,
                                     {"COD_ITEM", "CFOP", "VL_ITEM", "VL_DESC", "CST_PIS",
                                      "VL_BC_PIS", "ALIQ_PIS", "VL_PIS", "CST_COFINS",
                                      "VL_BC_COFINS", "ALIQ_COFINS", "VL_COFINS", "COD_CTA"}));
        }
    }

    const efd::CatalogoSped &catalogo() const { return efd::CatalogoSped::contribuicoes(ctx_.versao); }

    ContextoGeracao &ctx_;
    int filial_;
    QString cnpj_;
    QList<qint64> documentos_; // the month's document keys, in file order
    RowSet caixas_;
    RowSet reducoes_;
};

} // namespace

void GeraBlocoC(ContextoGeracao &ctx)
{
    ctx.registro(s("C001"), {s("0")});
    for (qsizetype i = 0; i < ctx.estabelecimentos.size(); ++i)
        BlocoC(ctx, i).gera();
    ctx.encerra(u'C');
}

void GeraBlocoD(ContextoGeracao &ctx)
{
    const bool d100 = ctx.param.geraD100();
    // the selected branches' transport documents of the month, as the movement check saw them
    const bool algum = d100 && !ctx.pesquisa([&] {
                                       return PRC_ERP_CONS_EFD_REGD100(
                                           ctx.db, ctx.param.empresa, ctx.param.ListaFiliais,
                                           ctx.param.DataInicial, ctx.param.DataFinal);
                                   })
                                    .isEmpty();
    ctx.registro(s("D001"), {algum ? s("0") : s("1")});
    for (qsizetype e = 0; algum && e < ctx.estabelecimentos.size(); ++e) {
        const int filial = ctx.estabelecimentos.value(e, s("COD_DIV")).toInt();
        const RowSet r = ctx.pesquisa([&] {
            return PRC_ERP_CONS_EFD_REGD100(ctx.db, ctx.param.empresa,
                                            QStringLiteral("(%1)").arg(filial),
                                            ctx.param.DataInicial, ctx.param.DataFinal);
        });
        if (r.isEmpty())
            continue;
        ctx.registro(s("D010"), {texto(ctx.estabelecimentos, e, "CNPJ")});
        for (qsizetype i = 0; i < r.size(); ++i) {
            QVariantList d = {s("0")};
            d += campos(r, i,
                        {"IND_EMIT", "COD_PART", "COD_MOD", "COD_SIT", "SER",        "SUB",
                         "NUM_DOC",  "CHV_CTE",  "DT_DOC",  "DT_A_P",  "TP_CTE",     "CHV_CTE_REF",
                         "VL_DOC",   "VL_DESC",  "IND_FRT", "VL_SERV", "VL_BC_ICMS", "VL_ICMS",
                         "VL_NT",    nullptr,    "COD_CTA"});
            ctx.registro(s("D100"), d);
            if (texto(r, i, "CST_PIS") == u"00" || texto(r, i, "CST_COFINS") == u"00")
                continue;
            ctx.registro(s("D101"), campos(r, i,
                                           {"IND_NAT_FRT", "VL_DOC", "CST_PIS", "NAT_BC_CRED",
                                            "VL_DOC", "ALIQ_PIS", "VL_PIS", "COD_CTA"}));
            ctx.registro(s("D105"), campos(r, i,
                                           {"IND_NAT_FRT", "VL_DOC", "CST_COFINS", "NAT_BC_CRED",
                                            "VL_DOC", "ALIQ_COFINS", "VL_COFINS", "COD_CTA"}));
        }
    }
    ctx.encerra(u'D');
}

} // namespace tarvo::taxbooks::efd_contribuicoes
