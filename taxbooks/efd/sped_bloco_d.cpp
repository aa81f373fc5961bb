#include "taxbooks/efd/sped_bloco_d.h"

#include "framework/core/rounding.h"
#include "framework/db/database.h"

namespace tarvo::taxbooks::efd {

namespace {

QString s(const char *t)
{
    return QString::fromUtf8(t);
}

// A column as the writer takes it: null stays null, texts are trimmed, numbers pass as read.
QVariant campo(const db::RowSet &r, qsizetype i, const char *coluna)
{
    const QVariant v = r.value(i, s(coluna));
    if (v.isNull())
        return QVariant();
    if (v.typeId() == QMetaType::QString)
        return v.toString().trimmed();
    return v;
}

QVariant data(const db::RowSet &r, qsizetype i, const char *coluna)
{
    const QDate d = dataSped(r.value(i, s(coluna)));
    return d.isValid() ? QVariant(d) : QVariant();
}

} // namespace

QVariantList camposD100(const db::RowSet &r, qsizetype i)
{
    QVariantList c{s("0")};
    for (const char *col :
         {"IND_EMIT", "COD_PART", "COD_MOD", "COD_SIT", "SER", "SUB", "NUM_DOC", "CHV_CTE"})
        c << campo(r, i, col);
    c << data(r, i, "DT_DOC") << data(r, i, "DT_A_P");
    for (const char *col : {"TP_CTE", "CHV_CTE_REF", "VL_DOC", "VL_DESC", "IND_FRT", "VL_SERV",
                            "VL_BC_ICMS", "VL_ICMS", "VL_NT"})
        c << campo(r, i, col);
    c << QVariant();
    for (const char *col : {"COD_CTA", "COD_MUN_ORIG", "COD_MUN_DEST"})
        c << campo(r, i, col);
    return c;
}

// Rule: the document's own situation, CFOP and rate; without a situation the processing kept
// none, so a document with ICMS is taxed in full ("000") and one without is "090"; without a
// rate, the one its ICMS and base give. The reduced part of the base is what a reduction
// situation (x20, x70) leaves out of the document's value.
QVariantList camposD190(const db::RowSet &r, qsizetype i)
{
    const double vlDoc = valorSped(r, i, "VL_DOC");
    const double base = valorSped(r, i, "VL_BC_ICMS");
    const double icms = valorSped(r, i, "VL_ICMS");
    QString cst = textoSped(r, i, "CST_ICMS");
    if (cst.isEmpty())
        cst = icms > 0 ? s("000") : s("090");
    QString cfop = textoSped(r, i, "CFOP");
    cfop.remove(u'.');
    QVariant aliquota = r.value(i, s("ALIQ_ICMS"));
    if (aliquota.isNull())
        aliquota = base > 0 ? ArredondaValor(icms * 100 / base, 2) : 0.0;
    const bool reducao = cst.endsWith(s("20")) || cst.endsWith(s("70"));
    const double reduzida = reducao && vlDoc > base ? ArredondaValor(vlDoc - base, 2) : 0.0;
    return {cst, cfop, aliquota, vlDoc, base, icms, reduzida, QVariant()};
}

bool escreveDocumentosD(const TParamGeracao &p)
{
    return p.GeraCompleto && (p.Geracao == 0 || p.Geracao == 2);
}

void BlocoDSped::carrega(const db::RowSet &documentos)
{
    documentos_ = documentos;
    if (!escreveDocumentosD(ctx_.param) || documentos_.isEmpty())
        return;
    const QString uf = textoSped(ctx_.db.scalar(s("SELECT UF FROM TDIVISAO WHERE COD_EMP = ? AND"
                                                  " COD_DIV = ?"),
                                                {ctx_.param.empresa, ctx_.param.CodFilial}));
    if (uf != u"SP")
        return;
    ajustes_ = pesquisaSped(ctx_.param, s("Erro na pesquisa do Registro D195. Msg Org: "), [&] {
        return ctx_.param.rotinas.D195_D197(
            ctx_.db, {.PCOD_EMP = ctx_.param.empresa,
                      .PCOD_DIV = QStringLiteral("(%1)").arg(ctx_.param.CodFilial),
                      .PDT_INI = ctx_.param.DataInicial,
                      .PDT_FIM = ctx_.param.DataFinal});
    });
    for (qsizetype i = 0; i < ajustes_.size(); ++i) {
        ajustesDoDocumento_[textoSped(ajustes_, i, "ID_D100")].append(i);
        if (!textoSped(ajustes_, i, "COD_ITEM").isEmpty())
            itens_.insert(textoSped(ajustes_, i, "COD_ITEM"));
    }
}

void BlocoDSped::escreve(const EscreveSped &registro) const
{
    const bool documentosD = escreveDocumentosD(ctx_.param) && !documentos_.isEmpty();
    registro(s("D001"), {documentosD ? s("0") : s("1")});
    if (!documentosD)
        return;
    for (qsizetype i = 0; i < documentos_.size(); ++i) {
        registro(s("D100"), camposD100(documentos_, i));
        registro(s("D190"), camposD190(documentos_, i));
        // each adjustment goes under an observation of its own
        for (qsizetype j : ajustesDoDocumento_.value(textoSped(documentos_, i, "ID_D100"))) {
            // from layout 15 on an adjustment's four amounts are never empty: none is 0
            const auto valor = [&](const char *coluna) {
                const QVariant v = ajustes_.value(j, s(coluna));
                return v.isNull() && ctx_.versao >= 15 ? QVariant(0.0) : v;
            };
            registro(s("D195"),
                     {textoSped(ajustes_, j, "CODIGO"), textoSped(ajustes_, j, "TEXTO")});
            registro(s("D197"),
                     {textoSped(ajustes_, j, "COD_AJUSTE"), textoSped(ajustes_, j, "DESC_AJUSTE"),
                      textoSped(ajustes_, j, "COD_ITEM"), valor("VL_BC_ICMS"), valor("ALIQ_ICMS"),
                      valor("VL_ICMS"), valor("VL_OUTRAS")});
        }
    }
}

// Rule: the processing keeps no adjustment of the transport documents yet: the period's
// adjustments, each with its document's ID_D100, have no rows.
db::RowSet PRC_ERP_CONS_D195_D197(db::Database &, const PRC_ERP_CONS_D195_D197_Args &)
{
    db::RowSet r;
    r.columns = QString::fromLatin1("ID_D100 CODIGO TEXTO COD_AJUSTE DESC_AJUSTE COD_ITEM "
                                    "VL_BC_ICMS ALIQ_ICMS VL_ICMS VL_OUTRAS")
                    .split(u' ');
    return r;
}

} // namespace tarvo::taxbooks::efd
