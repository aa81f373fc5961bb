/*
 * Turns a sales plan into a production plan and stores, reads, lists and deletes such plans.
 * Building happens in memory: the header is copied from the sales plan and its parameter row, the
 * product trees and balances are gathered into one input structure, and a calculation that
 * receives no database turns that into items. The plan tables are written only when the caller
 * then saves the result, with header, items and audit entries in one retried transaction. A plan
 * marked 'S' in PLANO_GERADO can no longer be changed, which the UPDATE itself enforces. The list
 * searches at the end only build SQL and parameters for others to run.
 */
#include "production/plano_producao.h"

#include "production/arvore_produtos.h"

#include "framework/app/job_runner.h"
#include "framework/app/lookup_lists.h"
#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/db/company_keys.h"
#include "framework/db/database.h"
#include "framework/db/like_pattern.h"
#include "framework/db/server_clock.h"
#include "framework/db/statistics.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"
#include "framework/db/value_slices.h"

#include <QSet>
#include <QSqlQuery>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarvo::production {

namespace {

const QString kPlano = u"PCP_PLANO_PRODUCAO"_s;
const QString kItens = u"PCP_PLANO_PRODUCAO_ITENS"_s;

// Binds a date as midnight of that day. An invalid date becomes a null that still carries the
// date-time type, so an open end is stored as NULL.
QVariant dia(const QDate &d)
{
    return d.isValid() ? QVariant(QDateTime(d, QTime(0, 0)))
                       : QVariant(QMetaType(QMetaType::QDateTime));
}

// Product codes as text, for the keys of the purchase and sales order items. Their COD_PROD is
// likewise read back as text and trimmed before it becomes a number; the stock table takes the
// numeric codes directly.
QVariantList textos(const QVariantList &codigos)
{
    QVariantList t;
    for (const QVariant &c : codigos)
        t << c.toString();
    return t;
}

} // namespace

// The trees and their inputs are read by whole keys (framework/db/company_keys.h): codes
// scattered over the catalogue beside the company are read, on a database never analysed, as
// all the company's trees.
void LeArvoresPlano(db::Database &db, int empresa, QList<int> produtos,
                    QHash<int, ArvorePlano> &arvores)
{
    // Holds each product ever queued, the starting ones included, so none is read twice and the
    // loop ends even on a cyclic formulation. With A made from B and B from A, the first pass
    // reads A and queues B, the second reads B, finds A already here and queues nothing.
    QSet<int> lidos(produtos.cbegin(), produtos.cend());
    // One pass handles one level: the trees of the queued products, then the inputs of those
    // trees, whose new products form the next level.
    while (!produtos.isEmpty()) {
        QHash<int, int> mestres; // COD_ARVORE → product
        db::forEachCompanyKeySlice(
            db, u"COD_EMP"_s, empresa, u"COD_PROD"_s, produtos, [&](const db::CompanyKeys &k) {
                QSqlQuery q = db.exec(u"SELECT COD_ARVORE, COD_PROD, COD_DIV, QTD, PERDA FROM"
                                      " PCP_ARVORE_PRODUTOS WHERE "_s +
                                          k.condition,
                                      k.values);
                while (q.next()) {
                    mestres.insert(q.value(0).toInt(), q.value(1).toInt());
                    // The entry starts with no inputs; the second query fills them in. A product
                    // without a tree gets no entry, and LeEntradaPlanoProducao relies on that
                    // absence to tell what is not produced.
                    arvores.insert(
                        q.value(1).toInt(),
                        {q.value(2).toInt(), q.value(3).toDouble(), q.value(4).toDouble(), {}});
                }
            });
        // A hash gives its keys in no fixed order; sorting makes the slices the same for the same
        // set of trees.
        QList<int> codArvores = mestres.keys();
        std::sort(codArvores.begin(), codArvores.end());
        QList<int> proximos;
        db::forEachCompanyKeySlice(
            db, u"COD_EMP"_s, empresa, u"COD_ARVORE"_s, codArvores, [&](const db::CompanyKeys &k) {
                QSqlQuery q = db.exec(u"SELECT COD_ARVORE, COD_PROD, UNID, QTD, PERDA FROM"
                                      " PCP_ARVORE_PRODUTOS_ITENS WHERE "_s +
                                          k.condition + u" ORDER BY COD_ARVORE, COD_PROD"_s,
                                      k.values);
                while (q.next()) {
                    const int insumo = q.value(1).toInt();
                    // Item rows carry only the tree's code, so the map leads back to the product
                    // under which the tree is filed.
                    arvores[mestres.value(q.value(0).toInt())].insumos
                        << InsumoArvorePlano{insumo, q.value(2).toString(), q.value(3).toDouble(),
                                             q.value(4).toDouble()};
                    // An input is queued without knowing whether it has a tree. If it has none,
                    // the next pass finds no row for it and that branch ends there.
                    if (!lidos.contains(insumo)) {
                        lidos << insumo;
                        proximos << insumo;
                    }
                }
            });
        produtos = proximos;
    }
}

namespace {

// Fills the stock, open purchases and committed sales of the given products. Their scopes differ:
// stock is kept per branch for the whole company, purchases are summed over the company, and sales
// orders count only for the plan's branch. All three are read whatever the plan's two flags say;
// the flags merely travel beside them in the input.
void leSaldos(db::Database &db, int empresa, const PlanoProducao &p, const QList<int> &produtos,
              EntradaPlanoProducao &e)
{
    // These sales order statuses apply when CE_PARAMETRO has no row or its HAB_EMPENHO is 'N'. Any
    // other value, an empty one included, replaces them with the three statuses configured there.
    QString situacoes = u"'A', 'P', 'S'"_s;
    QVariantList sit;
    QSqlQuery par = db.exec(u"SELECT HAB_EMPENHO, EMPENHO_ABERTO, EMPENHO_EMPROCESSO,"
                            " EMPENHO_PARASEPARACAO FROM CE_PARAMETRO"_s);
    if (par.next() && par.value(0).toString().trimmed() != u"N"_s) {
        sit = {par.value(1).toString().trimmed(), par.value(2).toString().trimmed(),
               par.value(3).toString().trimmed()};
        // The three marks must match the three values in sit. They stand last in the sales query,
        // so sit is bound after the item keys, the company and the branch.
        situacoes = u"?, ?, ?"_s;
    }
    // Stock, purchase and order items by the products' whole keys (framework/db/company_keys.h).
    db::forEachSlice(produtos, [&](const QString &, const QVariantList &codigos) {
        // Each product falls into one slice, so the sums below are already complete for it and can
        // be assigned instead of added up.
        const db::CompanyKeys estoques =
            db::companyKeys(db, u"COD_EMP"_s, empresa, u"COD_PROD"_s, codigos);
        QSqlQuery est =
            db.exec(u"SELECT COD_FIL, COD_PROD, ESTOQUE FROM CE_ESTOQUEFILIAL WHERE "_s +
                        estoques.condition,
                    estoques.values);
        while (est.next())
            e.estoque[ChaveEstoquePlano(est.value(0).toInt(), est.value(1).toInt())] =
                est.value(2).toDouble();
        const db::CompanyKeys itens =
            db::companyKeys(db, u"COD_EMP"_s, empresa, u"COD_PROD"_s, textos(codigos), u"I."_s);
        // The items first, on their own: joined to their orders in one select, the company of
        // the keys' list stands for the orders' too, which are then read by the company alone
        // for each key.
        QSqlQuery cc = db.exec(u"WITH ITENS AS MATERIALIZED (SELECT I.COD_EMP, I.COD_PED,"
                               " I.COD_PROD, I.QTD FROM CC_PED_ITEM I WHERE "_s +
                                   itens.condition +
                                   u" AND I.SITUACAO IN ('ABE', 'INE')) SELECT T.COD_PROD,"
                                   " SUM(T.QTD) FROM ITENS T JOIN CC_PEDIDO P ON P.COD_EMP ="
                                   " T.COD_EMP AND P.COD_PED = T.COD_PED GROUP BY T.COD_PROD"_s,
                               itens.values);
        while (cc.next())
            e.compras[cc.value(0).toString().trimmed().toInt()] = cc.value(1).toDouble();
        // The sales orders' items by the same keys, then their orders by the items' order
        // codes, each apart: joined in one select, the orders (filtered by branch and status)
        // were read once for each item. The cancelled items are dropped after the keyed read:
        // filtered there, a table never analysed seems to give a row or two, each of which is
        // then matched against the whole list of keys.
        QSqlQuery pv = db.exec(
            u"WITH ITENS AS MATERIALIZED (SELECT I.COD_EMP, I.COD_PED, I.COD_PROD, I.QTD,"
            " I.CANCELADO FROM PV_PED_ITEM I WHERE "_s +
                itens.condition +
                u"), PEDIDOS AS MATERIALIZED (SELECT P.COD_EMP, P.COD_PED FROM PV_PEDIDO P WHERE"
                " P.COD_EMP = ? AND P.COD_PED IN (SELECT COD_PED FROM ITENS) AND"
                " P.COD_DIV = ? AND P.SITUACAO IN (%1)) SELECT T.COD_PROD, SUM(T.QTD) FROM"
                " ITENS T JOIN PEDIDOS D ON D.COD_EMP = T.COD_EMP AND D.COD_PED = T.COD_PED"
                " WHERE T.CANCELADO = 'N' GROUP BY T.COD_PROD"_s.arg(situacoes),
            itens.values + QVariantList{empresa, p.filial} + sit);
        while (pv.next())
            e.empenhados[pv.value(0).toString().trimmed().toInt()] = pv.value(1).toDouble();
    });
}

// Copies the branch, description, period and stock options from the sales plan and its parameter
// row into the plan, which from then on carries its own copy. The inner join means a sales plan
// whose parameter row is missing also gives false, and in that case p is left untouched. The
// plan's own code is never changed here, so an existing plan can be rebuilt in place.
bool leCabecalho(db::Database &db, int empresa, int codPlanoVendas, PlanoProducao &p)
{
    QSqlQuery q = db.exec(u"SELECT V.COD_DIV, V.DESCRICAO, V.COD_PARAM, P.DT_PLANO_INI,"
                          " P.DT_PLANO_FIM, P.PED_VDA_N_FAT, P.HAB_MOV_EST, P.MOV_EST_FISCFISIC,"
                          " P.PED_COMP_N_RECEB FROM PCP_PLANO_VENDAS V JOIN PCP_PARAM P ON"
                          " P.COD_EMP = V.COD_EMP AND P.COD_PARAM = V.COD_PARAM WHERE"
                          " V.COD_EMP = ? AND V.COD_PLANO = ?"_s,
                          {empresa, codPlanoVendas});
    if (!q.next())
        return false;
    p.filial = q.value(0).toInt();
    p.codPlanoVendas = codPlanoVendas;
    // The length is not cut here; GravaPlanoProducao checks the 30 characters when saving.
    p.descricao = q.value(1).toString().toUpper();
    p.codParam = q.value(2).toInt();
    p.dataIni = q.value(3).toDate();
    p.dataFim = q.value(4).toDate();
    p.pedVdaNFat = q.value(5).toString().trimmed();
    p.habMovEst = q.value(6).toString().trimmed();
    p.movEstFiscFisic = q.value(7).toInt();
    p.pedCompNReceb = q.value(8).toString().trimmed();
    // This does not reopen a generated plan: the guard in gravaCabecalho tests the stored flag,
    // not this one.
    p.planoGerado = u"N"_s;
    return true;
}

// The whole stored row, used for the audit. An empty image also tells GravaPlanoProducao that the
// plan does not exist.
ImagemLinha imagemPlano(db::Database &db, int empresa, int cod)
{
    return LeImagemLinha(db,
                         u"SELECT * FROM PCP_PLANO_PRODUCAO WHERE COD_EMP = ? AND"
                         " COD_PLANO_PROD = ?"_s,
                         {empresa, cod});
}

// Writes the header and returns false only when the UPDATE does not touch exactly one row, that
// is, when the plan is gone or already generated. A null PLANO_GERADO counts as not generated.
bool gravaCabecalho(db::Database &db, PlanoProducao &p, bool novo, const UsuarioPcp &quem)
{
    // The INSERT and the UPDATE share these thirteen values, so both must list their columns in
    // this order, followed by company and plan code. The last two, user and server time, land in
    // the USUARIO_CAD pair on insert and in the USUARIO_ALT pair on update.
    const QVariantList valores{
        p.filial,       p.descricao,  p.codPlanoVendas,        p.codParam,  dia(p.dataIni),
        dia(p.dataFim), p.pedVdaNFat, p.pedCompNReceb,         p.habMovEst, p.movEstFiscFisic,
        p.planoGerado,  quem.nome,    db::DataHoraServidor(db)};
    if (novo) {
        // The new code is put into the plan itself because the audit image and the items written
        // afterwards are keyed by it.
        p.codPlanoProd = ProximoCodigoPcp(db, kPlano, u"COD_PLANO_PROD"_s, quem.empresa);
        db.exec(u"INSERT INTO PCP_PLANO_PRODUCAO (COD_DIV, DESC_PLANO_PROD, COD_PLANO_VENDAS,"
                " COD_PARAM, DATA_INI, DATA_FIM, PED_VDA_N_FAT, PED_COMP_N_RECEB, HAB_MOV_EST,"
                " MOV_EST_FISCFISIC, PLANO_GERADO, USUARIO_CAD, DATAHORA_CAD, COD_EMP,"
                " COD_PLANO_PROD) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                valores + QVariantList{quem.empresa, p.codPlanoProd});
        return true;
    }
    // A generated plan is read-only: the guard keeps a desk that generated it meanwhile.
    return db.exec(
                 u"UPDATE PCP_PLANO_PRODUCAO SET COD_DIV = ?, DESC_PLANO_PROD = ?,"
                 " COD_PLANO_VENDAS = ?, COD_PARAM = ?, DATA_INI = ?, DATA_FIM = ?,"
                 " PED_VDA_N_FAT = ?, PED_COMP_N_RECEB = ?, HAB_MOV_EST = ?, MOV_EST_FISCFISIC = ?,"
                 " PLANO_GERADO = ?, USUARIO_ALT = ?, DATAHORA_ALT = ? WHERE COD_EMP = ? AND"
                 " COD_PLANO_PROD = ? AND COALESCE(PLANO_GERADO, 'N') <> 'S'"_s,
                 valores + QVariantList{quem.empresa, p.codPlanoProd})
               .numRowsAffected() == 1;
}

// Replaces all items of the plan instead of comparing them with the stored ones. It must run after
// gravaCabecalho, which supplies the code of a new plan and refuses a generated one before its
// items are deleted.
void gravaItens(db::Database &db, const PlanoProducao &p, const UsuarioPcp &quem)
{
    db.exec(u"DELETE FROM PCP_PLANO_PRODUCAO_ITENS WHERE COD_EMP = ? AND COD_PLANO_PROD = ?"_s,
            {quem.empresa, p.codPlanoProd});
    for (const ItemPlanoProducao &i : p.itens) {
        // The flag is part of what identifies a row: the audit reads the item back by product and
        // flag, so a product listed both as finished and as intermediate is told apart.
        const QString flag = i.intermediario ? u"S"_s : u"N"_s;
        db.exec(u"INSERT INTO PCP_PLANO_PRODUCAO_ITENS (COD_EMP, COD_DIV, COD_PLANO_PROD, COD_PROD,"
                " INTERMEDIARIO, UNID, QTD_PLANO_VENDAS, QTD_EST_ACABADOS, QTD_COMP_N_RECEB,"
                " QTD_PED_EMP, QTD_DISP, QTD_PRODUCAO, QTD_PRODUCAO_ORIGINAL, QTD_PERDA) VALUES"
                " (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                {quem.empresa, p.filial, p.codPlanoProd, i.produto, flag, i.unid, i.qtdPlanoVendas,
                 i.qtdEstAcabados, i.qtdCompNReceb, i.qtdPedEmp, i.qtdDisp, i.qtdProducao,
                 i.qtdProducaoOriginal, i.qtdPerda});
        // The row is read back so the audit holds what the table stored. The previous image is
        // empty because the old rows are already deleted.
        GravaAuditoriaPcp(db, RotinaPlanoProducao(), kItens, quem.nome, u"SALVAR"_s, QString(),
                          ImagemAtual(LeImagemLinha(
                              db,
                              u"SELECT * FROM PCP_PLANO_PRODUCAO_ITENS WHERE COD_EMP = ? AND"
                              " COD_PLANO_PROD = ? AND COD_PROD = ? AND INTERMEDIARIO = ?"_s,
                              {quem.empresa, p.codPlanoProd, i.produto, flag})));
    }
}

} // namespace

QString RotinaPlanoProducao()
{
    return u"UF_frmPCPPlanoProducao"_s;
}

namespace {

// PostgreSQL plans the trees, never analysed (a restore, an import), as a few hundred rows and
// reads them whole for the plan's keys: their statistics first, outside any transaction so that
// no one waits on ANALYZE's lock; once gathered, only the catalogue is asked. Plans without
// them are slower, not wrong: a failure is only logged.
void confereEstatisticas(db::Database &db)
{
    if (db.inTransaction())
        return;
    try {
        db::gatherMissingStatistics(db, {u"PCP_ARVORE_PRODUTOS"_s, u"PCP_ARVORE_PRODUTOS_ITENS"_s});
    } catch (const std::exception &e) {
        qWarning("Estatísticas do plano de produção não atualizadas: %s",
                 qUtf8Printable(errorMessage(e)));
    }
}

} // namespace

// Gathers what the calculation needs, in an order that matters: the sold products lead to the
// trees, and the trees decide which products need balances. The job control may be null, for a
// caller that runs without a job.
EntradaPlanoProducao LeEntradaPlanoProducao(db::Database &db, int empresa, const PlanoProducao &p,
                                            jobs::JobControl *controle)
{
    confereEstatisticas(db);
    EntradaPlanoProducao e;
    e.filial = p.filial;
    e.pedidosEmpenhados = p.pedVdaNFat == u"S"_s;
    e.comprasNaoRecebidas = p.pedCompNReceb == u"S"_s;
    QSqlQuery q = db.exec(u"SELECT COD_PROD, UNID, QTD FROM PCP_PLANO_VENDAS_ITENS WHERE COD_EMP ="
                          " ? AND COD_PLANO = ? ORDER BY COD_PROD"_s,
                          {empresa, p.codPlanoVendas});
    // The sold items wait here because whether they belong in the plan is known only once the
    // trees are read.
    QList<VendaPlano> itens;
    QList<int> vendidos;
    while (q.next()) {
        itens << VendaPlano{q.value(0).toInt(), q.value(1).toString(), q.value(2).toDouble()};
        vendidos << itens.back().produto;
    }
    if (controle)
        controle->checkCancel();
    LeArvoresPlano(db, empresa, vendidos, e.arvores);
    // A product without a tree of its own is not produced.
    for (const VendaPlano &v : std::as_const(itens))
        if (e.arvores.contains(v.produto))
            e.vendas << v;
    if (controle)
        controle->checkCancel();
    // Only products with a tree get balances. If A is made from B and C and C has no tree, stock,
    // purchases and orders are read for A and B but not for C.
    leSaldos(db, empresa, p, e.arvores.keys(), e);
    return e;
}

// A cycle is described from its whole list of products. Any other failure is reported as a 100%
// loss of the first product listed; a product without a description leaves that part of the
// message empty.
QString MensagemFalhaPlanoProducao(db::Database &db, int empresa, const FalhaPlanoProducao &f)
{
    if (f.tipo == FalhaPlanoProducao::Tipo::Ciclo)
        return MensagemCicloFormulacao(db, empresa, f.produtos);
    const int p = f.produtos.value(0);
    return u"Erro ao adicionar os itens do plano! Msg.Original: a perda de 100% do produto"
           " %1 - %2 não deixa calcular a quantidade a produzir."_s.arg(p)
               .arg(app::DescricaoProduto(db, empresa, p).value_or(QString()));
}

// Works on a copy, so an unknown sales plan leaves the caller's plan as it was. A failed
// calculation is different: the plan still receives the new header and the items returned,
// together with the message. The returned text, not the plan's content, therefore tells whether it
// succeeded. Nothing is saved here.
std::optional<QString> MontaPlanoProducao(db::Database &db, int empresa, int codPlanoVendas,
                                          PlanoProducao &plano, jobs::JobControl *controle)
{
    PlanoProducao novo = plano;
    if (!leCabecalho(db, empresa, codPlanoVendas, novo))
        return u"Plano de venda não cadastrado para a filial selecionada!"_s;
    if (controle)
        controle->setStatus(u"Lendo árvores, estoques, compras e pedidos…"_s);
    const ResultadoPlanoProducao r =
        CalculaPlanoProducao(LeEntradaPlanoProducao(db, empresa, novo, controle));
    novo.itens = r.itens;
    plano = novo;
    if (r.falha)
        return MensagemFalhaPlanoProducao(db, empresa, *r.falha);
    return std::nullopt;
}

// Runs MontaPlanoProducao as a job, on the connection the job hands over, and copies the result to
// the caller's plan only when the job has ended normally.
std::optional<QString> GeraPlanoProducao(db::Database &db, int empresa, int codPlanoVendas,
                                         PlanoProducao &plano)
{
    std::optional<QString> recusa;
    PlanoProducao montado = plano;
    const jobs::JobOutcome fim =
        jobs::runJob({u"Gerar Plano de Produção"_s,
                      [&](db::Database &banco, jobs::JobControl &c) {
                          recusa = MontaPlanoProducao(banco, empresa, codPlanoVendas, montado, &c);
                      },
                      &db});
    if (fim.falhou())
        return u"Erro ao adicionar os itens do plano! Msg.Original: "_s + fim.mensagem;
    // A cancelled job gives no message and leaves the plan unchanged, so no message does not by
    // itself mean that a new plan was built.
    if (fim.cancelado())
        return std::nullopt;
    plano = montado;
    return recusa;
}

// An early check, for refusing before the user edits. A plan that does not exist is not refused
// here, and the save repeats the test within its UPDATE, since the plan may be generated in
// between.
std::optional<QString> RecusaAlterarPlanoProducao(db::Database &db, int empresa, int codPlano)
{
    if (db.scalar(u"SELECT PLANO_GERADO FROM PCP_PLANO_PRODUCAO WHERE COD_EMP = ? AND"
                  " COD_PLANO_PROD = ?"_s,
                  {empresa, codPlano})
            .toString()
            .trimmed() == u"S"_s)
        return u"Não é possível alterar um plano de produção já gerado."_s;
    return std::nullopt;
}

// Saves a new plan (code 0) or changes an existing one; a new plan comes back with its code in p.
// The checks of content, lengths and rights come first, outside the retried transaction.
RecusaPcp GravaPlanoProducao(db::Database &db, PlanoProducao &p, const UsuarioPcp &quem)
{
    if (p.codPlanoVendas <= 0)
        return {u"Informe o plano de vendas!"_s, u"COD_PLANO_VENDAS"_s};
    ExigeTamanho(u"DESC_PLANO_PROD"_s, p.descricao, 30);
    ExigeTamanho(u"USUARIO_CAD"_s, quem.nome, 60);
    for (const ItemPlanoProducao &i : std::as_const(p.itens))
        ExigeTamanho(u"UNID"_s, i.unid, 5);
    const bool novo = p.codPlanoProd == 0;
    app::exigeDireito(db, quem.empresa, quem.usuario, SistemaPcp(), 2, 1,
                      novo ? app::Direito::Incluir : app::Direito::Alterar);
    const int original = p.codPlanoProd;
    // Kept outside the lambda so that the last attempt's refusal can be returned after the
    // retries.
    RecusaPcp recusa;
    db::runWithRetries(db, [&] {
        // The block may run more than once. An attempt that took code 17 and was then abandoned
        // must not leave 17 in the plan, nor its refusal behind, so each attempt starts from the
        // original state.
        p.codPlanoProd = original;
        recusa = {};
        db::Transaction tx(db);
        const ImagemLinha antes = novo ? ImagemLinha() : imagemPlano(db, quem.empresa, original);
        // The refusals return before the commit, so nothing from that attempt is committed.
        if (!novo && antes.isEmpty()) {
            recusa = {u"Plano de Produção não encontrado!"_s, QString()};
            return;
        }
        // The plan was found a moment ago in this transaction, so an UPDATE that touches no row is
        // reported as a plan already generated.
        if (!gravaCabecalho(db, p, novo, quem)) {
            recusa = {u"Não é possível alterar um plano de produção já gerado."_s, QString()};
            return;
        }
        // Read after the write, when a new plan has its code; for a new plan the earlier image is
        // empty.
        const ImagemLinha depois = imagemPlano(db, quem.empresa, p.codPlanoProd);
        GravaAuditoriaPcp(db, RotinaPlanoProducao(), kPlano, quem.nome, u"SALVAR"_s,
                          ImagemAnterior(antes, depois), ImagemAtual(depois));
        gravaItens(db, p, quem);
        tx.commit();
    });
    return recusa;
}

// Reads a stored plan with its items, or nothing when the code is unknown. The quantities are
// those saved; nothing is recalculated from current stock or orders.
std::optional<PlanoProducao> LePlanoProducao(db::Database &db, int empresa, int codPlano)
{
    QSqlQuery q = db.exec(u"SELECT COD_DIV, DESC_PLANO_PROD, COD_PLANO_VENDAS, COD_PARAM, DATA_INI,"
                          " DATA_FIM, PED_VDA_N_FAT, PED_COMP_N_RECEB, HAB_MOV_EST,"
                          " MOV_EST_FISCFISIC, PLANO_GERADO FROM PCP_PLANO_PRODUCAO WHERE"
                          " COD_EMP = ? AND COD_PLANO_PROD = ?"_s,
                          {empresa, codPlano});
    if (!q.next())
        return std::nullopt;
    PlanoProducao p;
    p.codPlanoProd = codPlano;
    p.filial = q.value(0).toInt();
    p.descricao = q.value(1).toString();
    p.codPlanoVendas = q.value(2).toInt();
    p.codParam = q.value(3).toInt();
    p.dataIni = q.value(4).toDate();
    p.dataFim = q.value(5).toDate();
    p.pedVdaNFat = q.value(6).toString().trimmed();
    p.pedCompNReceb = q.value(7).toString().trimmed();
    p.habMovEst = q.value(8).toString().trimmed();
    p.movEstFiscFisic = q.value(9).toInt();
    p.planoGerado = q.value(10).toString().trimmed();
    // 'N' sorts before 'S', so the finished products come first and the intermediates after them,
    // each group by code.
    QSqlQuery i =
        db.exec(u"SELECT COD_PROD, UNID, INTERMEDIARIO, QTD_PLANO_VENDAS,"
                " QTD_EST_ACABADOS, QTD_COMP_N_RECEB, QTD_PED_EMP, QTD_DISP, QTD_PRODUCAO,"
                " QTD_PRODUCAO_ORIGINAL, QTD_PERDA FROM PCP_PLANO_PRODUCAO_ITENS WHERE"
                " COD_EMP = ? AND COD_PLANO_PROD = ? ORDER BY INTERMEDIARIO, COD_PROD"_s,
                {empresa, codPlano});
    // The item is filled by position, so the column order of the SELECT must follow the field
    // order of ItemPlanoProducao.
    while (i.next())
        p.itens << ItemPlanoProducao{
            i.value(0).toInt(),    i.value(1).toString(), i.value(2).toString() == u"S"_s,
            i.value(3).toDouble(), i.value(4).toDouble(), i.value(5).toDouble(),
            i.value(6).toDouble(), i.value(7).toDouble(), i.value(8).toDouble(),
            i.value(9).toDouble(), i.value(10).toDouble()};
    return p;
}

// Counts production records whatever their status, but only those of the given branch; the caller
// therefore has to pass the plan's own branch.
bool PlanoProducaoTemApontamento(db::Database &db, int empresa, int filial, int codPlano)
{
    return db.scalar(u"SELECT COUNT(*) FROM PCP_APONTAMENTO_PRODUCAO WHERE COD_EMP = ? AND"
                     " COD_DIV = ? AND COD_PLANO_PROD = ?"_s,
                     {empresa, filial, codPlano})
               .toInt() > 0;
}

// ExcluiPlanoProducao does not consult this: it deletes these rows along with the plan.
bool PlanoProducaoTemNecessidades(db::Database &db, int empresa, int codPlano)
{
    return db.scalar(u"SELECT COUNT(*) FROM PCP_NECESSIDADES WHERE COD_EMP = ? AND"
                     " COD_PLANO_PROD = ?"_s,
                     {empresa, codPlano})
               .toInt() > 0;
}

QString MensagemPlanoComApontamento()
{
    return u"Exclusão não permitida quando o Plano de Produção esta amarrado a um apontamento"
           " finalizado!\n\nCaso tenha alguma dúvida, entre em contato com o suporte técnico!"_s;
}

// Deletes a plan with its items and requirements unless a production record refers to it.
// PLANO_GERADO is not tested, so a generated plan can be deleted too.
RecusaPcp ExcluiPlanoProducao(db::Database &db, int codPlano, const UsuarioPcp &quem)
{
    app::exigeDireito(db, quem.empresa, quem.usuario, SistemaPcp(), 2, 1, app::Direito::Excluir);
    RecusaPcp recusa;
    db::runWithRetries(db, [&] {
        recusa = {};
        db::Transaction tx(db);
        // Serves both as the test that the plan exists and as the branch for the next check. A
        // stored plan with a null COD_DIV would be reported as not found as well.
        const QVariant filial =
            db.scalar(u"SELECT COD_DIV FROM PCP_PLANO_PRODUCAO WHERE COD_EMP = ?"
                      " AND COD_PLANO_PROD = ?"_s,
                      {quem.empresa, codPlano});
        if (filial.isNull()) {
            recusa = {u"Plano de Produção não encontrado!"_s, QString()};
            return;
        }
        // Tested in the same transaction as the deletes and before the first of them.
        if (PlanoProducaoTemApontamento(db, quem.empresa, filial.toInt(), codPlano)) {
            recusa = {MensagemPlanoComApontamento(), QString()};
            return;
        }
        // Detail tables come before their headers and the plan itself last, so no step leaves rows
        // whose header is already gone. Only the table name is put into the text, from this fixed
        // list.
        for (const QString &t : {u"PCP_NECESSIDADES_ITENS"_s, u"PCP_NECESSIDADES"_s, kItens, kPlano})
            db.exec(u"DELETE FROM %1 WHERE COD_EMP = ? AND COD_PLANO_PROD = ?"_s.arg(t),
                    {quem.empresa, codPlano});
        tx.commit();
    });
    return recusa;
}

namespace {

// The common part of both plan lists. It ends in the company condition, so callers append their
// filters with AND and bind the company first. The left join keeps plans whose parameter row is
// missing, with a null PARAMETRO.
QString selecaoPlanosProducao()
{
    return u"SELECT P.COD_DIV, P.COD_PLANO_PROD, P.DESC_PLANO_PROD, A.DESCRICAO AS"
                  " PARAMETRO, P.DATA_INI, P.DATA_FIM, P.PED_VDA_N_FAT, P.PED_COMP_N_RECEB,"
                  " P.PLANO_GERADO, P.USUARIO_CAD, P.DATAHORA_CAD, P.USUARIO_ALT, P.DATAHORA_ALT,"
                  " P.USUARIO_GERACAO, P.DATAHORA_GERACAO FROM PCP_PLANO_PRODUCAO P LEFT JOIN"
                  " PCP_PARAM A ON A.COD_EMP = P.COD_EMP AND A.COD_PARAM = P.COD_PARAM WHERE"
                  " P.COD_EMP = ?"_s;
}

} // namespace

ConsultaPcp ConsultaPlanosProducaoPorPeriodo(int empresa, const QDate &de, const QDate &ate)
{
    // Finds the plans lying wholly within the period. The end is compared with midnight of the
    // following day so that a time on the last day still counts: for 1 to 31 March, DATA_FIM must
    // be before 1 April 00:00. A plan from 28 February to 10 March is left out because it starts
    // too early.
    return {selecaoPlanosProducao() + u" AND P.DATA_INI >= ? AND P.DATA_FIM < ? ORDER BY"
                                      " P.COD_PLANO_PROD"_s,
            {empresa, QDateTime(de, QTime(0, 0)), QDateTime(ate.addDays(1), QTime(0, 0))}};
}

ConsultaPcp ConsultaPlanosProducao(int empresa, const QString &codigo, bool semelhanca, bool todos)
{
    QString sql = selecaoPlanosProducao();
    QVariantList params{empresa};
    if (!todos && !codigo.trimmed().isEmpty()) {
        if (semelhanca) {
            // The code is compared as text, so typing 12 finds 12, 112 and 120.
            sql += u" AND CAST(P.COD_PLANO_PROD AS VARCHAR(12))"_s + db::likeOperator();
            params << db::likeContains(codigo.trimmed());
        } else {
            sql += u" AND P.COD_PLANO_PROD = ?"_s;
            // Text that is not a number becomes 0, the code that marks a plan not yet saved, so
            // such a search looks for plan 0 instead of failing.
            params << codigo.trimmed().toInt();
        }
    }
    return {sql + u" ORDER BY P.COD_PLANO_PROD"_s, params};
}

} // namespace tarvo::production
