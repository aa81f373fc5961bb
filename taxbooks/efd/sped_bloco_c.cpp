#include "taxbooks/efd/sped_bloco_c.h"

#include "framework/app/job_runner.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "taxbooks/efd/sped_catalogue.h"
#include "taxbooks/efd/sped_fiscal_generator.h"
#include "taxbooks/efd_routine_support.h"

#include <QSqlQuery>

#include <tuple>

namespace tarvo::taxbooks::efd {

namespace {

QString s(const char *t)
{
    return QString::fromUtf8(t);
}

// A NULL is empty on both engines (PostgreSQL hands a null integer back as "0" text).
QString texto(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString().trimmed();
}

// A column as the writer takes it: null stays null, texts are trimmed, numbers pass as read.
QVariant campo(const QVariant &v)
{
    if (v.isNull())
        return QVariant();
    if (v.typeId() == QMetaType::QString)
        return v.toString().trimmed();
    return v;
}

// A date column read back on either engine (SQLite may keep a time of day in its text).
QDate data(const QVariant &v)
{
    if (v.isNull())
        return QDate();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    return QDate::fromString(v.toString().trimmed().left(10), Qt::ISODate);
}

const char *const colunasItem[] = {"ID_C100",
                                   "NUM_ITEM",
                                   "COD_ITEM",
                                   "DESCR_COM",
                                   "QTD",
                                   "UNID",
                                   "VL_ITEM",
                                   "VL_DESC",
                                   "CST_ICMS",
                                   "CFOP",
                                   "COD_NAT",
                                   "VL_BC_ICMS",
                                   "ALIQ_ICMS",
                                   "VL_ICMS",
                                   "VL_BC_ICMS_ST",
                                   "ALIQ_ST",
                                   "VL_ICMS_ST",
                                   "IND_APUR",
                                   "CST_IPI",
                                   "VL_BC_IPI",
                                   "ALIQ_IPI",
                                   "VL_IPI",
                                   "CST_PIS",
                                   "VL_BC_PIS",
                                   "ALIQ_PIS",
                                   "QUANT_BC_PIS",
                                   "ALIQ_PIS_QUANT",
                                   "VL_PIS",
                                   "CST_COFINS",
                                   "VL_BC_COFINS",
                                   "ALIQ_COFINS",
                                   "QUANT_BC_COFINS",
                                   "ALIQ_COFINS_QUANT",
                                   "VL_COFINS",
                                   "COD_CTA",
                                   "VL_DESPACESS",
                                   "VL_FRETE",
                                   "VL_SEGURO",
                                   "VR_FCP",
                                   "VR_FCP_ST",
                                   "VR_OUTRAS"};

} // namespace

bool situacaoSemDetalhe(const QString &codSit)
{
    const QString c = codSit.trimmed();
    return c == u"02" || c == u"04" || c == u"05";
}

QVariant dataEntradaSaidaC100(const QString &indOper, const QVariant &dtES, const QDate &fim)
{
    const QDate d = data(dtES);
    if (!d.isValid())
        return QVariant();
    if (indOper.trimmed() == u"1" && d > fim)
        return QVariant();
    return d;
}

QString textoValorSped(double valor)
{
    return QString::number(valor, 'g', 15).replace(u'.', u',');
}

QList<LinhaC195> linhasC195(double vlIpi, double vlSt, double bcSt, double vlIcmsSimples)
{
    QList<LinhaC195> l;
    if (vlIpi > 0)
        l.append({s("VL_IPI"), s("Valor do IPI destacado na Nota: R$ ") + textoValorSped(vlIpi)});
    if (vlSt > 0)
        l.append({s("VL_ST"), s("Valor de Substituição Tributária destacado na Nota: R$ ") +
                                  textoValorSped(vlSt)});
    if (bcSt > 0)
        l.append({s("BC_ST"), s("Base de Substituição Tributária destacada na Nota: R$ ") +
                                  textoValorSped(bcSt)});
    if (vlIcmsSimples > 0)
        l.append({s("1"), s("Crédito ICMS Simples Nacional")});
    return l;
}

// Items are wanted for a document issued by another party always, for an own document only
// when "C170-Todos Itens da Nota Fiscal" is checked.
bool BlocoCSped::escreveItens(qsizetype i) const
{
    const QString emit = texto(documentos_.value(i, s("IND_EMIT")));
    return emit == u"1" || (emit == u"0" && ctx_.param.marcado(s("C170")));
}

// Documents per page: the block holds one page's documents and items at a time.
constexpr qsizetype kDocumentosPorPagina = 500;

template <typename F> void BlocoCSped::paraCadaPagina(bool comItens, F &&f)
{
    for (qsizetype k = 0; k < chaves_.size(); k += kDocumentosPorPagina) {
        QVariantList pagina;
        for (qint64 chave : chaves_.mid(k, kDocumentosPorPagina))
            pagina << chave;
        documentos_ = le_(pagina);
        itensDoDocumento_.clear();
        if (comItens)
            carregaItensDaPagina();
        f();
    }
    documentos_ = db::RowSet();
    itensDoDocumento_.clear();
}

void BlocoCSped::carrega(const QList<qint64> &chaves, LeDocumentos le, bool detalha)
{
    chaves_ = chaves;
    le_ = std::move(le);
    QStringList cols;
    for (const char *c : colunasItem)
        cols << s(c);
    colunasItens_.columns = cols;
    paraCadaPagina(detalha, [this, detalha] {
        notaMaioresEntrada();
        if (detalha)
            notaPagina();
    });
}

void BlocoCSped::notaMaioresEntrada()
{
    for (qsizetype i = 0; i < documentos_.size(); ++i) {
        if (texto(documentos_.value(i, s("IND_OPER"))) != u"0")
            continue;
        const auto num = [&](const char *c) { return documentos_.value(i, s(c)).toDouble(); };
        MaioresEntrada &m = maioresEntrada_;
        m.vlIpi = std::max(m.vlIpi, num("VL_IPI"));
        m.vlSt = std::max(m.vlSt, num("VL_ICMS_ST"));
        m.bcSt = std::max(m.bcSt, num("VL_BC_ICMS_ST"));
        if (documentos_.value(i, s("CRT_PART")).toInt() == 1)
            m.vlIcms = std::max(m.vlIcms, num("VL_ICMS"));
    }
}

// Rule: the items of the page's documents, by document key. The key alone: the company's
// documents gave it, and with the company the planner takes the company's whole index range.
// Read by the range of the page's keys (faixaDasChaves).
void BlocoCSped::carregaItensDaPagina()
{
    QList<qint64> ids;
    for (qsizetype i = 0; i < documentos_.size(); ++i)
        if (!situacaoSemDetalhe(texto(documentos_.value(i, s("COD_SIT")))))
            ids << documentos_.value(i, s("ID_C100")).toLongLong();
    if (ids.isEmpty())
        return;
    QSqlQuery q = ctx_.db.exec(s("SELECT ") + colunasItens_.columns.join(s(", ")) +
                                   s(" FROM NF_C170 WHERE ID_C100 BETWEEN ? AND ?"
                                     " ORDER BY ID_C100, NUM_ITEM"),
                               faixaDasChaves(ids));
    db::RowSet r = db::RowSet::fromQuery(q);
    somenteDasChaves(r, s("ID_C100"), ids);
    for (const QVariantList &linha : r.rows)
        itensDoDocumento_[linha.value(0).toLongLong()].append(linha);
}

// What block 0 lists of the page's documents.
void BlocoCSped::notaPagina()
{
    for (qsizetype i = 0; i < documentos_.size(); ++i) {
        if (situacaoSemDetalhe(texto(documentos_.value(i, s("COD_SIT")))))
            continue;
        const QString part = texto(documentos_.value(i, s("COD_PART")));
        if (texto(documentos_.value(i, s("COD_MOD"))) != u"65" && !part.isEmpty())
            participantes_.insert(part);
        if (!escreveItens(i))
            continue;
        const qlonglong id = documentos_.value(i, s("ID_C100")).toLongLong();
        for (const QVariantList &linha : itensDoDocumento_.value(id)) {
            const QString item = texto(linha.value(colunasItens_.requireColumn(s("COD_ITEM"))));
            const QString unid = texto(linha.value(colunasItens_.requireColumn(s("UNID"))));
            if (item.isEmpty())
                continue;
            itens_.insert(item);
            if (!unid.isEmpty())
                unidades_.insert(unid);
            descricoes_.emplace(item,
                                texto(linha.value(colunasItens_.requireColumn(s("DESCR_COM")))));
            unidadesDoItem_.emplace(item, unid);
        }
    }
}

// Rule: the ICMS-ST refund rows (NF_RESS_271_2000) of the own invoices whose items the block
// details, each with the entry it rests on (CE_MOVIM, of the company) and that entry's item of
// the product; the latest entry first. Read by invoice key in batches of 500, never per item.
void BlocoCSped::carregaRessarcimentos()
{
    if (!ctx_.param.marcado(s("C176")))
        return;
    paraCadaPagina(false, [this] { ressarcimentosDaPagina(); });
}

void BlocoCSped::ressarcimentosDaPagina()
{
    QVariantList notas;
    for (qsizetype i = 0; i < documentos_.size(); ++i)
        if (texto(documentos_.value(i, s("IND_EMIT"))) == u"0" &&
            texto(documentos_.value(i, s("TAB_RELACAO"))) == u"NF_LANC" &&
            !situacaoSemDetalhe(texto(documentos_.value(i, s("COD_SIT")))) && escreveItens(i))
            notas << documentos_.value(i, s("ID_RELACAO"));
    constexpr qsizetype lote = 500;
    for (qsizetype k = 0; k < notas.size(); k += lote) {
        const QVariantList parte = notas.mid(k, lote);
        QStringList marcas;
        for (qsizetype j = 0; j < parte.size(); ++j)
            marcas << s("?");
        QSqlQuery q = ctx_.db.exec(
            s("SELECT R.COD_LANC_NF_LANC, R.COD_PROD, R.QTD AS QTD_RES, R.VR_UNIT_CUSTO,"
              " R.ALIQ_ICMS, R.ICMS_A_RESSARCIR, M.MODELO, M.CHAVE_FISCAL_ELETRONICA, M.DOC,"
              " M.SERIE, M.DATA, M.COD_FORN, I.ITEM, I.QTD, I.BC_ICMS_ST,"
              " I.VR_LV_BASE_CALC_ICMS, I.VR_LV_ICMS, I.ST_ALIQ_ICMS_INTERNA"
              " FROM NF_RESS_271_2000 R JOIN CE_MOVIM M ON M.COD_EMP = ?"
              " AND M.LANC = R.COD_LANC_CE_MOVIM LEFT JOIN CE_MOVIM_ITEM I"
              " ON I.COD_EMP = M.COD_EMP AND I.LANC = M.LANC AND ") +
                ctx_.db.dialect().integerCode(s("TRIM(I.PRODUTO)")) +
                s(" = R.COD_PROD WHERE R.COD_EMP = ? AND R.COD_FIL = ?"
                  " AND R.COD_LANC_NF_LANC IN (") +
                marcas.join(s(", ")) +
                s(") ORDER BY R.COD_LANC_NF_LANC, R.COD_PROD, M.DATA DESC, M.LANC DESC,"
                  " I.ITEM"),
            QVariantList{ctx_.param.empresa, ctx_.param.empresa, ctx_.param.CodFilial} +
                parte);
        const db::RowSet r = db::RowSet::fromQuery(q);
        ressarcimentos_.columns = r.columns;
        for (const QVariantList &linha : r.rows) {
            const QString chave = texto(linha.value(r.requireColumn(s("COD_LANC_NF_LANC")))) +
                                  u'|' + texto(linha.value(r.requireColumn(s("COD_PROD"))));
            if (ressarcimentoDe_.contains(chave))
                continue;
            ressarcimentoDe_.insert(chave, ressarcimentos_.size());
            ressarcimentos_.rows.append(linha);
            const QString fornecedor = texto(linha.value(r.requireColumn(s("COD_FORN"))));
            if (!fornecedor.isEmpty())
                participantes_.insert(s("FOR") + fornecedor);
        }
    }
}

// C176 of an own invoice's item: the last entry its ICMS-ST refund rests on, in unit values;
// empty when the item has no refund row or C176 is not asked for.
QVariantList BlocoCSped::registroC176(qsizetype i, const QString &item) const
{
    if (!ctx_.param.marcado(s("C176")) || texto(documentos_.value(i, s("IND_EMIT"))) != u"0")
        return {};
    const auto achado =
        ressarcimentoDe_.constFind(texto(documentos_.value(i, s("ID_RELACAO"))) + u'|' + item);
    if (achado == ressarcimentoDe_.constEnd())
        return {};
    const qsizetype r = achado.value();
    const auto col = [&](const char *c) { return campo(ressarcimentos_.value(r, s(c))); };
    const auto num = [&](const char *c) { return ressarcimentos_.value(r, s(c)).toDouble(); };
    const auto porUnidade = [](double total, double qtd, int casas) {
        return qtd > 0 ? QVariant(ArredondaValor(total / qtd, casas)) : QVariant();
    };
    const QString chave = texto(ressarcimentos_.value(r, s("CHAVE_FISCAL_ELETRONICA")));
    QString modelo = texto(ressarcimentos_.value(r, s("MODELO")));
    if (modelo.isEmpty())
        modelo = chave.isEmpty() ? s("01") : s("55");
    const double qtd = num("QTD");
    const QDate entrada = data(ressarcimentos_.value(r, s("DATA")));
    // who withheld, why, the withholding document and the payment stay empty
    return CatalogoSped::doLeiaute(ctx_.versao)
        .valores(s("C176"),
                 {{"COD_MOD_ULT_E", modelo},
                  {"NUM_DOC_ULT_E", col("DOC")},
                  {"SER_ULT_E", col("SERIE")},
                  {"DT_ULT_E", entrada.isValid() ? QVariant(entrada) : QVariant()},
                  {"COD_PART_ULT_E", s("FOR") + texto(ressarcimentos_.value(r, s("COD_FORN")))},
                  {"QUANT_ULT_E", col("QTD")},
                  {"VL_UNIT_ULT_E", col("VR_UNIT_CUSTO")},
                  {"VL_UNIT_BC_ST", porUnidade(num("BC_ICMS_ST"), qtd, 3)},
                  {"CHAVE_NFE_ULT_E", chave.size() == 44 ? QVariant(chave) : QVariant()},
                  {"NUM_ITEM_ULT_E", col("ITEM")},
                  {"VL_UNIT_BC_ICMS_ULT_E", porUnidade(num("VR_LV_BASE_CALC_ICMS"), qtd, 2)},
                  {"ALIQ_ICMS_ULT_E", col("ALIQ_ICMS")},
                  {"VL_UNIT_ICMS_ULT_E", porUnidade(num("VR_LV_ICMS"), qtd, 3)},
                  {"ALIQ_ST_ULT_E", col("ST_ALIQ_ICMS_INTERNA")},
                  {"VL_UNIT_RES", porUnidade(num("ICMS_A_RESSARCIR"), num("QTD_RES"), 3)}});
}

QString BlocoCSped::descricaoItem(const QString &item) const
{
    auto it = descricoes_.find(item);
    return it == descricoes_.end() ? QString() : it->second;
}

QString BlocoCSped::unidadeItem(const QString &item) const
{
    auto it = unidadesDoItem_.find(item);
    return it == unidadesDoItem_.end() ? QString() : it->second;
}

bool BlocoCSped::escreve(const Escreve &registro, jobs::JobControl &ctl)
{
    ctl.setStatus(s("3/6 - Gerando Registros do Bloco C"));
    ctl.setMaximum(int(chaves_.size()));
    paraCadaPagina(true, [&] {
        for (qsizetype i = 0; i < documentos_.size(); ++i) {
            ctl.checkCancel();
            registroC100(registro, i);
            ctl.advance();
        }
    });
    return !chaves_.isEmpty();
}

void BlocoCSped::registroC100(const Escreve &registro, qsizetype i)
{
    const auto col = [&](const char *c) { return campo(documentos_.value(i, s(c))); };
    const auto valorOuZero = [&](const char *c) {
        const QVariant v = documentos_.value(i, s(c));
        return v.isNull() ? QVariant(0.0) : campo(v);
    };
    const QString codSit = texto(documentos_.value(i, s("COD_SIT")));
    const QString indOper = texto(documentos_.value(i, s("IND_OPER")));
    const CatalogoSped &catalogo = CatalogoSped::doLeiaute(ctx_.versao);
    CamposNomeados c100;
    for (const char *c : {"IND_OPER", "IND_EMIT", "COD_MOD", "SER", "NUM_DOC", "CHV_NFE"})
        c100.push_back({c, col(c)});
    c100.push_back({"COD_SIT", codSit});
    if (situacaoSemDetalhe(codSit)) {
        registro(s("C100"), catalogo.valores(s("C100"), c100));
        return;
    }
    const bool nfce = texto(documentos_.value(i, s("COD_MOD"))) == u"65";
    if (!nfce)
        c100.push_back({"COD_PART", col("COD_PART")});
    const QDate emissao = data(documentos_.value(i, s("DT_DOC")));
    c100.push_back({"DT_DOC", emissao.isValid() ? QVariant(emissao) : QVariant()});
    c100.push_back({"DT_E_S", dataEntradaSaidaC100(indOper, documentos_.value(i, s("DT_E_S")),
                                                   ctx_.param.DataFinal)});
    for (const char *c : {"VL_DOC", "IND_PGTO", "VL_DESC", "VL_ABAT_NT", "VL_MERC", "IND_FRT",
                          "VL_FRT", "VL_SEG", "VL_OUT_DA", "VL_BC_ICMS", "VL_ICMS"})
        c100.push_back({c, col(c)});
    if (!nfce)
        for (const char *c : {"VL_BC_ICMS_ST", "VL_ICMS_ST", "VL_IPI", "VL_PIS", "VL_COFINS",
                              "VL_PIS_ST", "VL_COFINS_ST"})
            c100.push_back({c, col(c)});
    registro(s("C100"), catalogo.valores(s("C100"), c100));

    const double dest = documentos_.value(i, s("VL_ICMS_UF_DEST")).toDouble();
    const double remet = documentos_.value(i, s("VL_ICMS_UF_REMET")).toDouble();
    if (dest > 0 || remet > 0)
        // the three amounts are required: one the processing left empty is none
        registro(s("C101"), {valorOuZero("VL_FCP"), valorOuZero("VL_ICMS_UF_DEST"),
                             valorOuZero("VL_ICMS_UF_REMET")});
    // No C105: the Guia Prático keeps it for ST due to a state other than the addressee's
    // (fuel consumed elsewhere, vehicles' leasing or direct billing), with that state; an
    // interstate sale's ST belongs to its addressee's state, which C100 already names.
    // C110 (and the referenced coupons of C114 beneath it) name a complementary-information
    // code of 0450, and the state adjustments of C195/C197 (but Minas Gerais' Simples Nacional
    // credit) an adjustment code: no table keeps either for the documents yet.

    const QList<QVariantList> itens =
        itensDoDocumento_.value(documentos_.value(i, s("ID_C100")).toLongLong());
    if (escreveItens(i)) {
        const auto ic = [&](const QVariantList &l, const char *c) {
            return campo(l.value(colunasItens_.requireColumn(s(c))));
        };
        for (const QVariantList &l : itens) {
            // the work table keeps no IPI framing code (COD_ENQ) nor item abatement (VL_ABAT_NT)
            CamposNomeados c170{{"DESCR_COMPL", ic(l, "DESCR_COM")}, {"IND_MOV", s("0")}};
            for (const char *c :
                 {"NUM_ITEM", "COD_ITEM", "QTD", "UNID", "VL_ITEM", "VL_DESC", "CST_ICMS", "CFOP",
                  "COD_NAT", "VL_BC_ICMS", "ALIQ_ICMS", "VL_ICMS", "VL_BC_ICMS_ST", "ALIQ_ST",
                  "VL_ICMS_ST", "IND_APUR", "CST_IPI", "VL_BC_IPI", "ALIQ_IPI", "VL_IPI",
                  "CST_PIS", "VL_BC_PIS", "ALIQ_PIS", "QUANT_BC_PIS", "ALIQ_PIS_QUANT", "VL_PIS",
                  "CST_COFINS", "VL_BC_COFINS", "ALIQ_COFINS", "QUANT_BC_COFINS",
                  "ALIQ_COFINS_QUANT", "VL_COFINS", "COD_CTA"})
                c170.push_back({c, ic(l, c)});
            registro(s("C170"), catalogo.valores(s("C170"), c170));
            const QVariantList ressarcimento = registroC176(i, texto(ic(l, "COD_ITEM")));
            if (!ressarcimento.isEmpty())
                registro(s("C176"), ressarcimento);
        }
    }
    registrosC190(registro, i, itens);
    if (registrosC195(registro, i))
        registrosC197Simples(registro, i, itens);
}

// Rule: one C190 per CST, CFOP and ICMS rate of the document's processed items.
void BlocoCSped::registrosC190(const Escreve &registro, qsizetype i,
                               const QList<QVariantList> &itens)
{
    struct Soma {
        double opr = 0, bc = 0, icms = 0, bcSt = 0, icmsSt = 0, ipi = 0, fcp = 0, fcpSt = 0;
        QVariant cst, cfop, aliq;
    };
    std::map<std::tuple<QString, QString, double>, Soma> grupos;
    const auto num = [&](const QVariantList &l, const char *c) {
        return l.value(colunasItens_.requireColumn(s(c))).toDouble();
    };
    for (const QVariantList &l : itens) {
        const QVariant cst = campo(l.value(colunasItens_.requireColumn(s("CST_ICMS"))));
        const QVariant cfop = campo(l.value(colunasItens_.requireColumn(s("CFOP"))));
        const double aliq = num(l, "ALIQ_ICMS");
        Soma &g = grupos[{texto(cst), texto(cfop), aliq}];
        g.cst = cst;
        g.cfop = cfop;
        g.aliq = aliq;
        // the operation's value is what the item costs its buyer
        g.opr += num(l, "VL_ITEM") - num(l, "VL_DESC") + num(l, "VL_ICMS_ST") + num(l, "VL_IPI") +
                 num(l, "VL_FRETE") + num(l, "VL_SEGURO") + num(l, "VL_DESPACESS");
        g.bc += num(l, "VL_BC_ICMS");
        g.icms += num(l, "VL_ICMS");
        g.bcSt += num(l, "VL_BC_ICMS_ST");
        g.icmsSt += num(l, "VL_ICMS_ST");
        g.ipi += num(l, "VL_IPI");
        g.fcp += num(l, "VR_FCP");
        g.fcpSt += num(l, "VR_FCP_ST");
    }
    const bool modelo55 = texto(documentos_.value(i, s("COD_MOD"))) == u"55";
    for (const auto &par : grupos) {
        const Soma &g = par.second;
        registro(s("C190"),
                 {g.cst, g.cfop, g.aliq, ArredondaValor(g.opr, 2), ArredondaValor(g.bc, 2),
                  ArredondaValor(g.icms, 2), ArredondaValor(g.bcSt, 2), ArredondaValor(g.icmsSt, 2),
                  0.0, ArredondaValor(g.ipi, 2), QVariant()});
        if (modelo55)
            registro(s("C191"), {ArredondaValor(g.fcp, 2), ArredondaValor(g.fcpSt, 2), 0.0});
    }
}

// Rule: an entry's highlighted IPI and ST amounts (and a Simples Nacional supplier's ICMS),
// the same lines that 0460 declares for the period.
// True when the Simples Nacional credit's line ("1") was written.
bool BlocoCSped::registrosC195(const Escreve &registro, qsizetype i)
{
    if (ctx_.ignoraEnfDecla.trimmed() != u"N" || texto(documentos_.value(i, s("IND_OPER"))) != u"0")
        return false;
    const auto num = [&](const char *c) { return documentos_.value(i, s(c)).toDouble(); };
    const double simples = documentos_.value(i, s("CRT_PART")).toInt() == 1 ? num("VL_ICMS") : 0;
    bool credito = false;
    for (const LinhaC195 &l :
         linhasC195(num("VL_IPI"), num("VL_ICMS_ST"), num("VL_BC_ICMS_ST"), simples)) {
        registro(s("C195"), {l.codigo, l.texto});
        credito = credito || l.codigo == u"1";
    }
    return credito;
}

// Rule: in Minas Gerais, with the Simples Nacional credit enabled, the credit that the "1"
// observation declares is adjusted item by item (code MG10990505): each processed item of the
// entry with ICMS. Its C197 sits under that C195, so no other document gets one.
void BlocoCSped::registrosC197Simples(const Escreve &registro, qsizetype i,
                                      const QList<QVariantList> &itens) const
{
    if (habCreditoSimples_ != u"S" || ctx_.ufFilial.trimmed() != u"MG")
        return;
    const auto ic = [&](const QVariantList &l, const char *c) {
        return l.value(colunasItens_.requireColumn(s(c)));
    };
    // an item that block 0 does not list is not named
    const bool nomeiaItens = escreveItens(i);
    for (const QVariantList &l : itens) {
        if (ic(l, "VL_ICMS").toDouble() <= 0)
            continue;
        const QVariant item = nomeiaItens ? campo(ic(l, "COD_ITEM")) : QVariant();
        const double outras = ic(l, "VR_OUTRAS").toDouble();
        if (c197Reduzido_)
            registro(s("C197"), {s("MG10990505"), s("Crédito ICMS Simples Nacional"), item,
                                 QVariant(), QVariant(), QVariant(), outras});
        else
            registro(s("C197"), {s("MG10990505"), s("Crédito ICMS Simples Nacional"), item,
                                 ic(l, "VL_BC_ICMS").toDouble(), ic(l, "ALIQ_ICMS").toDouble(),
                                 ic(l, "VL_ICMS").toDouble(), outras});
    }
}

} // namespace tarvo::taxbooks::efd
