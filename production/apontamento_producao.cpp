/*
 * Records production runs: builds a record in memory from a product's formula tree or a production
 * order, checks it, and stores it as one header row with item and input rows. Screen-side
 * functions change only the ApontamentoProducao they are given. GravaApontamento then validates
 * it, checks the user's right and saves it in a retried transaction that also writes the audit
 * images. Refusals come back as a RecusaPcp, where an empty one means accepted, together with the
 * field concerned. CONSIDERA_EST rules later changes: once it is 'S', neither saving nor deletion
 * goes through. Inputs are tied to their item through codApontProd, the code of the product they
 * were consumed for.
 */
#include "production/apontamento_producao.h"

#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/like_pattern.h"
#include "framework/db/row_lock.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"
#include "stock/average_cost_period.h"

#include <QHash>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace tarvo::production {

namespace {

const QString kAp = u"PCP_APONTAMENTO_PRODUCAO"_s;
const QString kItens = u"PCP_APONTAMENTO_PRODUCAO_ITENS"_s;
const QString kInsumos = u"PCP_APONTAMENTO_PRODUCAO_INSUMOS"_s;

// Reads the whole row with SELECT *, so the audit image follows the table's columns without a list
// to maintain here. Callers take it before and after a write to get the two sides of an audit
// entry.
ImagemLinha imagemAp(db::Database &db, int empresa, int codApont)
{
    return LeImagemLinha(db, u"SELECT * FROM %1 WHERE COD_EMP = ? AND COD_APONT = ?"_s.arg(kAp),
                         {empresa, codApont});
}

// Same as imagemAp for one item row, found by product. This relies on a product appearing once per
// record, which AdicionaItemApontamento and VinculaOrdemApontamento both keep.
ImagemLinha imagemItem(db::Database &db, int empresa, int codApont, int produto)
{
    return LeImagemLinha(
        db, u"SELECT * FROM %1 WHERE COD_EMP = ? AND COD_APONT = ? AND COD_PROD = ?"_s.arg(kItens),
        {empresa, codApont, produto});
}

// Binds a date as midnight of that day. An invalid date becomes a NULL that still carries the
// date-time type, so the driver knows what kind of parameter it is binding.
QVariant dataOuNulo(const QDate &d)
{
    return d.isValid() ? QVariant(QDateTime(d, QTime(0, 0)))
                       : QVariant(QMetaType(QMetaType::QDateTime));
}

QVariant textoOuNulo(const QString &t)
{
    return t.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(t);
}

// Nickname to address the user with in messages. A missing user row, a NULL or a blank nickname
// all end as an empty string, and then the user's name is used.
QString apelidoDe(db::Database &db, const UsuarioPcp &quem)
{
    const QString a = db.scalar(u"SELECT APELIDO FROM TUSUARIOS WHERE COD_EMPRESA = ? AND"
                                " COD_USER = ?"_s,
                                {quem.empresa, quem.usuario})
                          .toString()
                          .trimmed();
    return a.isEmpty() ? quem.nome : a;
}

// The tree of the product in the company: its yield and each input's quantity per formula.
struct ArvoreApontamento {
    double qtd = 0;
    QList<InsumoApontamento> insumos; // qtd = per formula
};

// A product without a tree returns qtd 0 and no inputs; callers must therefore guard their
// division by the yield.
ArvoreApontamento leArvore(db::Database &db, int empresa, int produto)
{
    ArvoreApontamento a;
    // The LEFT JOIN keeps the tree's row when it has no inputs, so its yield is still read. In
    // that case API.COD_PROD is NULL and the loop adds no input.
    QSqlQuery q = db.exec(u"SELECT AP.QTD, API.COD_PROD, API.UNID, API.QTD FROM"
                          " PCP_ARVORE_PRODUTOS AP LEFT JOIN PCP_ARVORE_PRODUTOS_ITENS API ON"
                          " API.COD_EMP = AP.COD_EMP AND API.COD_ARVORE = AP.COD_ARVORE WHERE"
                          " AP.COD_EMP = ? AND AP.COD_PROD = ? ORDER BY API.COD_PROD"_s,
                          {empresa, produto});
    while (q.next()) {
        a.qtd = q.value(0).toDouble();
        if (!q.value(1).isNull())
            a.insumos << InsumoApontamento{produto, q.value(1).toInt(), q.value(2).toString(),
                                           q.value(3).toDouble(), 0};
    }
    return a;
}

// The record's row locked: nullopt when the company has no such record, else CONSIDERA_EST.
std::optional<QString> travaAp(db::Database &db, int empresa, int codApont)
{
    // Locking before reading CONSIDERA_EST keeps the answer true until the transaction ends:
    // nobody else can change the row between this check and the caller's writes. It must run
    // inside an open transaction for that to hold.
    QSqlQuery q = db::lockRows(db,
                               u"SELECT CONSIDERA_EST FROM PCP_APONTAMENTO_PRODUCAO WHERE COD_EMP"
                               " = ? AND COD_APONT = ?"_s,
                               {empresa, codApont});
    if (!q.next())
        return std::nullopt;
    return q.value(0).toString().trimmed();
}

// Removes inputs before items, since each input refers to an item through COD_APONT_PROD. The
// header row stays, so a save can insert the children again under the same number.
void excluiFilhos(db::Database &db, int empresa, int codApont)
{
    for (const QString &t : {kInsumos, kItens})
        db.exec(u"DELETE FROM %1 WHERE COD_EMP = ? AND COD_APONT = ?"_s.arg(t),
                {empresa, codApont});
}

// Checks the text lengths before GravaApontamento opens its transaction, so that nothing has been
// written or numbered yet. A new text column with a limit needs its line here too.
void checaTamanhos(const ApontamentoProducao &ap, const UsuarioPcp &quem)
{
    ExigeTamanho(u"USUARIO_CAD"_s, quem.nome, 60);
    ExigeTamanho(u"REG_BLOCO_K"_s, ap.regBlocoK, 4);
    for (const ItemApontamento &i : ap.itens) {
        ExigeTamanho(u"UNID"_s, i.unid, 5);
        ExigeTamanho(u"LOTE"_s, i.lote, 50);
    }
    for (const InsumoApontamento &i : ap.insumos)
        ExigeTamanho(u"UNID"_s, i.unid, 5);
}

// Inserts when codApont is 0 and updates otherwise. On insert the new number is put into ap, where
// gravaItens and the audit reads expect to find it.
void gravaCabecalho(db::Database &db, ApontamentoProducao &ap, const UsuarioPcp &quem,
                    const QDateTime &agora)
{
    // An unlinked record stores NULL in COD_OP, not 0; LeApontamento turns that NULL back into 0.
    const QVariant op = ap.codOp > 0 ? QVariant(ap.codOp) : QVariant(QMetaType(QMetaType::Int));
    // These eight values fill the first eight placeholders of both statements below, so the order
    // here and the column order in the INSERT and the UPDATE must change together.
    const QVariantList campos{ap.filial,    ap.codPlanoProd, ap.codPosto,  dataOuNulo(ap.data),
                              ap.documento, ap.tipoLanc,     ap.regBlocoK, op};
    if (ap.codApont == 0) {
        ap.codApont = ProximoCodigoPcp(db, kAp, u"COD_APONT"_s, quem.empresa);
        // A new record starts with CONSIDERA_EST 'N', which leaves it open to later alteration and
        // deletion.
        db.exec(u"INSERT INTO PCP_APONTAMENTO_PRODUCAO (COD_DIV, COD_PLANO_PROD, COD_POSTO,"
                " DT_HR_APONT, DOCUMENTO, TIPO_LANC, REG_BLOCO_K, COD_OP, COD_EMP, COD_APONT,"
                " USUARIO_CAD, DATAHORA_CAD, CONSIDERA_EST) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
                " ?, ?, 'N')"_s,
                campos + QVariantList{quem.empresa, ap.codApont, quem.nome, agora});
    } else {
        db.exec(u"UPDATE PCP_APONTAMENTO_PRODUCAO SET COD_DIV = ?, COD_PLANO_PROD = ?, COD_POSTO"
                " = ?, DT_HR_APONT = ?, DOCUMENTO = ?, TIPO_LANC = ?, REG_BLOCO_K = ?, COD_OP = ?,"
                " USUARIO_ALT = ?, DATAHORA_ALT = ? WHERE COD_EMP = ? AND COD_APONT = ?"_s,
                campos + QVariantList{quem.nome, agora, quem.empresa, ap.codApont});
    }
}

// Rewrites all item and input rows instead of comparing them with the stored ones. The header must
// have been saved first, because the rows carry ap.codApont.
void gravaItens(db::Database &db, ApontamentoProducao &ap, const UsuarioPcp &quem,
                const QDateTime &agora)
{
    // The old images have to be read before excluiFilhos removes the rows; afterwards there would
    // be nothing left to audit against. A product added in this save gets an image with no row
    // behind it.
    QHash<int, ImagemLinha> antes;
    for (const ItemApontamento &i : std::as_const(ap.itens))
        antes.insert(i.produto, imagemItem(db, quem.empresa, ap.codApont, i.produto));
    excluiFilhos(db, quem.empresa, ap.codApont);
    const QVariantList chave{quem.empresa, ap.filial, ap.codApont};
    for (ItemApontamento &i : ap.itens) {
        // An item loaded by LeApontamento brings its creator along, so an empty usuarioCad marks
        // one added since. Although every row is inserted afresh, an old item thus keeps its
        // creation user and time and gets the alteration columns filled, while a new one has those
        // NULL.
        const bool novo = i.usuarioCad.isEmpty();
        if (novo) {
            i.usuarioCad = quem.nome;
            i.datahoraCad = agora;
        }
        db.exec(u"INSERT INTO PCP_APONTAMENTO_PRODUCAO_ITENS (COD_EMP, COD_DIV, COD_APONT,"
                " COD_PROD, UNID, QTD_PROD_LIQ, QTD_PERDA, QTD_FORMULAS, LOTE, DATA_FABRICACAO,"
                " DATA_VALIDADE, USUARIO_CAD, DATAHORA_CAD, USUARIO_ALT, DATAHORA_ALT) VALUES (?,"
                " ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                chave + QVariantList{
                            i.produto, i.unid, i.qtdProdLiq, i.qtdPerda, i.qtdFormulas,
                            textoOuNulo(i.lote), dataOuNulo(i.dataFabricacao),
                            dataOuNulo(i.dataValidade), i.usuarioCad, i.datahoraCad,
                            novo ? QVariant(QMetaType(QMetaType::QString)) : QVariant(quem.nome),
                            novo ? QVariant(QMetaType(QMetaType::QDateTime)) : QVariant(agora)});
        // Reads the row back, so the audit shows what the database stored and not what was bound.
        const ImagemLinha depois = imagemItem(db, quem.empresa, ap.codApont, i.produto);
        GravaAuditoriaPcp(db, RotinaApontamentoProducao(), kItens, quem.nome, u"SALVAR"_s,
                          ImagemAnterior(antes.value(i.produto), depois), ImagemAtual(depois));
    }
    for (const InsumoApontamento &i : std::as_const(ap.insumos))
        db.exec(u"INSERT INTO PCP_APONTAMENTO_PRODUCAO_INSUMOS (COD_EMP, COD_DIV, COD_APONT,"
                " COD_APONT_PROD, COD_PROD, UNID, QTD, PERDA) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s,
                chave + QVariantList{i.codApontProd, i.produto, i.unid, i.qtd, i.perda});
}

// Looks up the month of the record's date in ap.filial, so the branch must be set before the call.
// An invalid date gives no refusal here, as there is no month to look up; ValidaApontamento
// refuses it on its own. The refusal names no field.
RecusaPcp periodoFechado(db::Database &db, const ApontamentoProducao &ap, const UsuarioPcp &quem,
                         const QString &fim)
{
    if (!ap.data.isValid() || !stock::PeriodoFechadoCustoMedio(db, quem.empresa, ap.filial,
                                                               ap.data.year(), ap.data.month()))
        return {};
    return {apelidoDe(db, quem) + u", período do apontamento com status FECHADO!\n"_s + fim,
            QString()};
}

} // namespace

// Gives callers outside this unit the same period check that GravaApontamento makes, with their
// own closing sentence in fim.
RecusaPcp PeriodoFechadoApontamento(db::Database &db, const ApontamentoProducao &ap,
                                    const UsuarioPcp &quem, const QString &fim)
{
    return periodoFechado(db, ap, quem, fim);
}

// Key under which every audit entry of this code is written, for header and items alike. Changing
// it would separate new entries from those already stored.
QString RotinaApontamentoProducao()
{
    return u"UF_frmPCPApontProducao"_s;
}

double RendimentoFormula(double qtdArvore)
{
    return qtdArvore > 1 ? qtdArvore : 1.0;
}

// Whole-number rounding used for losses and, despite the name, for produced quantities too. With
// halves going to even, 2.5 becomes 2 and 3.5 becomes 4.
double PerdaInteira(double perda)
{
    return std::nearbyint(perda); // the default rounding mode: halves to even
}

// Spreads an item's loss over one input in proportion to the formula. An item loss of 2.5 is first
// rounded to 2; with 1.2 of the input per formula and a yield of 10, the result is 2 * 1.2 / 10 =
// 0.24. Unlike RendimentoFormula, only a yield of 0 is replaced by 1, so 0.5 is used as it is.
double PerdaInsumo(double perdaItem, double qtdInsumo, double qtdArvore)
{
    return ArredondaValor(PerdaInteira(perdaItem) * qtdInsumo / (qtdArvore != 0 ? qtdArvore : 1.0),
                          3);
}

// Both switches are on only when the column holds 'S'; NULL or another letter means off. A branch
// with no parameter row gets the defaults of ChavesCodeBarPcp.
ChavesCodeBarPcp LeChavesCodeBarPcp(db::Database &db, int empresa, int filial)
{
    QSqlQuery q = db.exec(u"SELECT MOVEST_QTD_PCP, MOVEST_PERDAS_PCP FROM LG_CODEBAR_PARAM WHERE"
                          " COD_EMP = ? AND COD_DIV = ?"_s,
                          {empresa, filial});
    if (!q.next())
        return {};
    return {q.value(0).toString().trimmed() == u"S"_s, q.value(1).toString().trimmed() == u"S"_s};
}

// The setting is reached through the plan, so two plans of one company may answer differently. An
// unknown plan or one without parameters reads as an empty text, hence false.
bool InsumosIguaisOp(db::Database &db, int empresa, int codPlanoProd)
{
    return db.scalar(u"SELECT PA.QTD_INSUMOS_IGUAL_OP FROM PCP_PLANO_PRODUCAO PP JOIN PCP_PARAM PA"
                     " ON PA.COD_EMP = PP.COD_EMP AND PA.COD_PARAM = PP.COD_PARAM WHERE"
                     " PP.COD_EMP = ? AND PP.COD_PLANO_PROD = ?"_s,
                     {empresa, codPlanoProd})
               .toString()
               .trimmed() == u"S"_s;
}

// Puts an item and its formula inputs into the record in memory. All refusals come before the
// first change, so a refused item leaves ap as it was.
RecusaPcp AdicionaItemApontamento(db::Database &db, int empresa, ApontamentoProducao &ap,
                                  const ItemApontamento &item, const QString &descricao,
                                  const QDate &hoje)
{
    // An empty description is treated like a missing product, so the caller has to look the
    // product up first.
    if (item.produto <= 0 || descricao.isEmpty())
        return {u"Informe o produto!"_s, u"COD_PROD"_s};
    for (const ItemApontamento &i : std::as_const(ap.itens))
        if (i.produto == item.produto)
            return {u"Produto %1 já existe no Apontamento de Produção!"_s.arg(descricao),
                    u"COD_PROD"_s};
    if (RecusaPcp r = ValidaLoteApontamento(item, hoje, true); !r.aceita())
        return r;
    ItemApontamento novo = item;
    const ArvoreApontamento a = leArvore(db, empresa, item.produto);
    // The number of formulas uses the quantity as typed, while the inputs below use it rounded to
    // a whole number. For 12.5 produced, a yield of 10 and 3 of an input per formula, qtdFormulas
    // is 1.25 and the input gets 12 * 3 / 10 = 3.6.
    novo.qtdFormulas = novo.qtdProdLiq / RendimentoFormula(a.qtd);
    ap.itens << novo;
    const double base = a.qtd != 0 ? a.qtd : 1.0;
    // The loop works on a copy, because i.qtd arrives as the quantity per formula and leaves as
    // the total. The per-formula value is kept aside since the loss needs it after i.qtd is
    // overwritten.
    for (InsumoApontamento i : a.insumos) {
        const double porFormula = i.qtd;
        i.qtd = ArredondaValor(PerdaInteira(item.qtdProdLiq) * porFormula / base, 3);
        i.perda = PerdaInsumo(item.qtdPerda, porFormula, a.qtd);
        ap.insumos << i;
    }
    return {};
}

// Drops the inputs consumed for the product, matched by codApontProd. An input row that merely
// uses the same product for another item has a different codApontProd and stays.
void RemoveItemApontamento(ApontamentoProducao &ap, int produto)
{
    ap.insumos.removeIf(
        [produto](const InsumoApontamento &i) { return i.codApontProd == produto; });
    ap.itens.removeIf([produto](const ItemApontamento &i) { return i.produto == produto; });
}

// Sets an item's produced quantity and rescales its inputs from the tree. With a quantity of 50
// and a yield of 20, qtdFormulas becomes 2.5, and an input of 4 per formula becomes 10. A product
// that is not in the record changes nothing.
void MudaQtdProduzidaApontamento(db::Database &db, int empresa, ApontamentoProducao &ap,
                                 int produto, double qtd, bool insumosIguaisOp)
{
    const ArvoreApontamento a = leArvore(db, empresa, produto);
    for (ItemApontamento &item : ap.itens) {
        if (item.produto != produto)
            continue;
        item.qtdProdLiq = qtd;
        item.qtdFormulas = ArredondaValor(qtd / RendimentoFormula(a.qtd), 3);
        // When inputs must equal the order's, only the item changes; its input rows keep the
        // quantities they have.
        if (insumosIguaisOp)
            return;
        QHash<int, double> porFormula;
        for (const InsumoApontamento &t : a.insumos)
            porFormula.insert(t.produto, t.qtd);
        // Inputs absent from the tree, such as ones that came only from an order, are left as they
        // are, since there is no per-formula quantity to scale them by.
        for (InsumoApontamento &i : ap.insumos)
            if (i.codApontProd == produto && porFormula.contains(i.produto)) {
                i.qtd = ArredondaValor(item.qtdFormulas * porFormula.value(i.produto), 3);
                i.perda = PerdaInsumo(item.qtdPerda, porFormula.value(i.produto), a.qtd);
            }
    }
}

// Changes the item's loss alone. The inputs' losses are not recalculated here;
// MudaQtdProduzidaApontamento picks up the new value the next time it rescales them.
void MudaPerdaApontamento(ApontamentoProducao &ap, int produto, double perda)
{
    for (ItemApontamento &item : ap.itens)
        if (item.produto == produto)
            item.qtdPerda = perda;
}

// Returns 0 both when the order has no such input and when its quantity is NULL, so the caller
// can't tell the two apart.
double QuantidadeInsumoNaOp(db::Database &db, int empresa, int codOp, int codElab, int produto)
{
    return db
        .scalar(u"SELECT COALESCE(OPI.QTD, 0) FROM PCP_OP_ITEM OPI JOIN PCP_OP OP ON OPI.COD_EMP ="
                " OP.COD_EMP AND OPI.COD_DIV = OP.COD_DIV AND OPI.COD_OP = OP.COD_OP WHERE"
                " OP.COD_EMP = ? AND OPI.COD_OP = ? AND OPI.COD_ELAB = ? AND OPI.COD_PROD = ?"_s,
                {empresa, codOp, codElab, produto})
        .toDouble();
}

// Keeps quantity plus loss equal to the order's quantity by recalculating the field the user did
// not edit. With 10 in the order, typing a quantity of 7.5 sets the loss to 2.5, and typing a loss
// of 4 sets the quantity to 6. The insumo may already be changed when the refusal at the end is
// returned.
RecusaPcp AjustaInsumoPelaOp(double qtdOp, InsumoApontamento &insumo, bool editouQuantidade)
{
    const QString op = formatFloat(u"#,0.000;-#,0.000"_s, qtdOp);
    if (insumo.qtd > qtdOp)
        return {
            u"Qtd. Produzida apontada, Ultrapassa a Qtd. da OP.\nOperação cancelada!\nQtd OP: "_s +
                op,
            u"QTD"_s};
    if (insumo.perda > qtdOp)
        return {u"Qtd. Perda apontada, Ultrapassa a Qtd. da OP.\nOperação cancelada!\nQtd OP: "_s +
                    op,
                u"PERDA"_s};
    // Nothing is recalculated when the edited value equals the order's quantity. With 10 in the
    // order, a typed quantity of 10 and an old loss of 2, the loss stays 2 and the sum of 12 is
    // refused below.
    if (editouQuantidade && qtdOp > insumo.qtd)
        insumo.perda = ArredondaValor(qtdOp - insumo.qtd, 3);
    else if (!editouQuantidade && qtdOp > insumo.perda)
        insumo.qtd = ArredondaValor(qtdOp - insumo.perda, 3);
    // Both sides are rounded to three places first, so that binary residue in the sum does not
    // count as a difference.
    if (ArredondaValor(insumo.qtd + insumo.perda, 3) != ArredondaValor(qtdOp, 3))
        return {u"Soma da Qtd. Produzida e Qtd. Perda, é diferente da Qtd. da OP.\nQtd."
                " Apontamento: %1 (Produzida + Perda)\nQtd. OP.: %2\nOperação cancelada!"_s.arg(
                    formatFloat(u"#,0.000;-#,0.000"_s, insumo.qtd + insumo.perda), op),
                editouQuantidade ? u"QTD"_s : u"PERDA"_s};
    return {};
}

// A lot is optional, but filling any one of its three fields makes all three required. The order
// of checks matters: the date comparisons come after both dates are known to be valid.
// camposProduto only selects the capitalisation of one message.
RecusaPcp ValidaLoteApontamento(const ItemApontamento &item, const QDate &hoje, bool camposProduto)
{
    const bool informado = !item.lote.trimmed().isEmpty() || item.dataFabricacao.isValid() ||
                           item.dataValidade.isValid();
    if (!informado)
        return {};
    if (item.lote.trimmed().isEmpty())
        return {u"Informe a identificação do Lote!"_s, u"LOTE"_s};
    if (!item.dataFabricacao.isValid())
        return {u"Informe a Data de Fabricação!"_s, u"DATA_FABRICACAO"_s};
    if (!item.dataValidade.isValid())
        return {u"Informe a Data de Validade!"_s, u"DATA_VALIDADE"_s};
    if (item.dataFabricacao > hoje)
        return {u"Data de Fabricação não pode ser maior que a data atual!"_s, u"DATA_FABRICACAO"_s};
    if (item.dataFabricacao > item.dataValidade)
        return {u"Data de Fabricação não pode ser maior que a Data de Validade!"_s,
                u"DATA_FABRICACAO"_s};
    if (item.dataValidade == hoje)
        return {camposProduto ? u"Data de validade não pode ser igual a data atual!"_s
                              : u"Data de Validade não pode ser igual a data atual!"_s,
                u"DATA_VALIDADE"_s};
    return {};
}

// Checks the record without touching the database and stops at the first problem, so the returned
// field is the first one to correct. Text lengths, rights and the closed period are left to
// GravaApontamento.
RecusaPcp ValidaApontamento(const ApontamentoProducao &ap, bool qtdPorEtiqueta)
{
    if (ap.codPlanoProd <= 0)
        return {u"Informe um plano de produção."_s, u"COD_PLANO_PROD"_s};
    if (!ap.data.isValid())
        return {u"Informe a data do apontamento."_s, u"DT_HR_APONT"_s};
    if (ap.codPosto <= 0)
        return {u"Informe um posto de trabalho."_s, u"COD_POSTO"_s};
    // With quantities coming by label, one item is enough and zero quantities are accepted, so the
    // checks below are skipped.
    if (qtdPorEtiqueta) {
        if (ap.itens.isEmpty())
            return {u"Não é possível salvar cadastro sem adicionar ao menos um item."_s,
                    u"COD_PROD"_s};
        return {};
    }
    if (ap.itens.isEmpty())
        return {u"Não é possível salvar itens com quantidade de produzida igual a zero."_s,
                u"QTD_PROD_LIQ"_s};
    // Every item and input, not only those under the grids' cursors.
    for (const ItemApontamento &i : ap.itens)
        if (!(PerdaInteira(i.qtdProdLiq) > 0))
            return {u"Não é possível salvar itens com quantidade de produzida igual a zero."_s,
                    u"QTD_PROD_LIQ"_s};
    for (const InsumoApontamento &i : ap.insumos)
        if (!(i.qtd > 0))
            return {u"Não é possível salvar insumos com quantidade de produzida igual a zero."_s,
                    u"QTD"_s};
    return {};
}

// Does the saving itself and needs the caller's open transaction: it neither commits nor checks
// rights, field values or the closed period. All its refusals come before the first write.
RecusaPcp GravaApontamentoNaTransacao(db::Database &db, ApontamentoProducao &ap,
                                      const UsuarioPcp &quem)
{
    const QVariant filial = db.scalar(u"SELECT COD_DIV FROM PCP_PLANO_PRODUCAO WHERE COD_EMP = ?"
                                      " AND COD_PLANO_PROD = ?"_s,
                                      {quem.empresa, ap.codPlanoProd});
    if (filial.isNull())
        return {u"Plano de Produção não encontrado!"_s, u"COD_PLANO_PROD"_s};
    // The branch always comes from the plan, replacing whatever the caller had in ap, so header,
    // items and inputs agree on COD_DIV.
    ap.filial = filial.toInt();
    ImagemLinha antes;
    // Only an existing record has a row to lock and an old image to read. For a new one antes
    // stays empty, which tells the audit that nothing came before.
    if (ap.codApont != 0) {
        const std::optional<QString> est = travaAp(db, quem.empresa, ap.codApont);
        if (!est)
            return {u"Apontamento de Produção não encontrado!"_s, QString()};
        if (*est == u"S"_s)
            return {u"Foi realizado movimentação de estoque relacionado a este apontamento."
                    " Impossível alterá-lo."_s,
                    QString()};
        antes = imagemAp(db, quem.empresa, ap.codApont);
    }
    // One server time serves the header and all items, so rows of the same save carry equal stamps
    // whatever the workstation's clock says.
    const QDateTime agora = db::DataHoraServidor(db);
    gravaCabecalho(db, ap, quem, agora);
    const ImagemLinha depois = imagemAp(db, quem.empresa, ap.codApont);
    GravaAuditoriaPcp(db, RotinaApontamentoProducao(), kAp, quem.nome, u"SALVAR"_s,
                      ImagemAnterior(antes, depois), ImagemAtual(depois));
    gravaItens(db, ap, quem, agora);
    return {};
}

// Complete save: validation, lengths and rights first, then the transaction. On success ap holds
// the stored number, branch and item creators; on a refusal or exception inside the transaction it
// is put back as it was.
RecusaPcp GravaApontamento(db::Database &db, ApontamentoProducao &ap, const UsuarioPcp &quem)
{
    // An unknown plan gives branch 0 here and raises no refusal yet; GravaApontamentoNaTransacao
    // is the one to report it.
    const ChavesCodeBarPcp chaves = LeChavesCodeBarPcp(
        db, quem.empresa,
        db.scalar(u"SELECT COD_DIV FROM PCP_PLANO_PRODUCAO WHERE COD_EMP = ? AND COD_PLANO_PROD"
                  " = ?"_s,
                  {quem.empresa, ap.codPlanoProd})
            .toInt());
    if (RecusaPcp r = ValidaApontamento(ap, chaves.qtdPorEtiqueta); !r.aceita())
        return r;
    checaTamanhos(ap, quem);
    app::exigeDireito(db, quem.empresa, quem.usuario, SistemaPcp(), kMenuApontamento,
                      kItemApontamento,
                      ap.codApont == 0 ? app::Direito::Incluir : app::Direito::Alterar);
    const ApontamentoProducao original = ap;
    RecusaPcp recusa;
    try {
        db::runWithRetries(db, [&] {
            // The body may run more than once. Without this reset, a second attempt would find the
            // codApont assigned by the first one and update a row that was rolled back instead of
            // inserting it.
            ap = original;
            db::Transaction tx(db);
            // The period check needs the branch, and it runs before GravaApontamentoNaTransacao
            // sets it, hence this separate read.
            ap.filial = db.scalar(u"SELECT COD_DIV FROM PCP_PLANO_PRODUCAO WHERE COD_EMP = ? AND"
                                  " COD_PLANO_PROD = ?"_s,
                                  {quem.empresa, ap.codPlanoProd})
                            .toInt();
            recusa = periodoFechado(db, ap, quem, u"Inserção não permitida."_s);
            if (recusa.aceita())
                recusa = GravaApontamentoNaTransacao(db, ap, quem);
            // A refusal leaves the block without a commit, so nothing done in this attempt is
            // kept.
            if (recusa.aceita())
                tx.commit();
        });
    } catch (...) {
        ap = original; // a rolled-back number must not make the next save an alteration
        throw;
    }
    // A refused attempt may have replaced the branch, so the caller gets back exactly the record
    // it passed in.
    if (!recusa.aceita())
        ap = original;
    return recusa;
}

// Deletes a record with its children and corrections in one transaction. The audit images are read
// while the rows still exist, and the commit comes last, so the entries and the deletions stand or
// fall together.
RecusaPcp ExcluiApontamento(db::Database &db, int codApont, const UsuarioPcp &quem)
{
    app::exigeDireito(db, quem.empresa, quem.usuario, SistemaPcp(), kMenuApontamento,
                      kItemApontamento, app::Direito::Excluir);
    RecusaPcp recusa;
    db::runWithRetries(db, [&] {
        // Clears what an earlier attempt may have left, as the lambda can run again and recusa
        // lives outside it.
        recusa = {};
        db::Transaction tx(db);
        const std::optional<QString> est = travaAp(db, quem.empresa, codApont);
        if (!est) {
            recusa = {u"Apontamento de Produção não encontrado!"_s, QString()};
            return;
        }
        if (*est == u"S"_s) {
            recusa = {u"Foi realizado movimentação de estoque relacionado a este apontamento."
                      " Impossível excluí-lo."_s,
                      QString()};
            return;
        }
        QSqlQuery itens = db.exec(u"SELECT COD_PROD FROM PCP_APONTAMENTO_PRODUCAO_ITENS WHERE"
                                  " COD_EMP = ? AND COD_APONT = ? ORDER BY COD_PROD"_s,
                                  {quem.empresa, codApont});
        // The product codes are gathered first, so the image query and audit write for each item
        // run after the list has been read to its end.
        QList<int> produtos;
        while (itens.next())
            produtos << itens.value(0).toInt();
        for (int p : std::as_const(produtos))
            GravaAuditoriaPcp(db, RotinaApontamentoProducao(), kItens, quem.nome, u"EXCLUIR"_s,
                              QString(), ImagemAtual(imagemItem(db, quem.empresa, codApont, p)));
        // Kept in memory because the header's audit entry is written after its row has been
        // deleted.
        const ImagemLinha linha = imagemAp(db, quem.empresa, codApont);
        excluiFilhos(db, quem.empresa, codApont);
        // Its K270 correction goes with the record.
        for (const QString &t : {u"PCP_APONTAMENTO_PRODUCAO_INSUMOS_CORRECAO"_s,
                                 u"PCP_APONTAMENTO_PRODUCAO_ITENS_CORRECAO"_s,
                                 u"PCP_APONTAMENTO_PRODUCAO_CORRECAO"_s})
            db.exec(u"DELETE FROM %1 WHERE COD_EMP = ? AND COD_APONT = ?"_s.arg(t),
                    {quem.empresa, codApont});
        db.exec(u"DELETE FROM PCP_APONTAMENTO_PRODUCAO WHERE COD_EMP = ? AND COD_APONT = ?"_s,
                {quem.empresa, codApont});
        GravaAuditoriaPcp(db, RotinaApontamentoProducao(), kAp, quem.nome, u"EXCLUIR"_s, QString(),
                          ImagemAtual(linha));
        tx.commit();
    });
    return recusa;
}

// Loads header, items and inputs, or nullopt when the company has no such record. NULLs turn into
// 0, an empty text or an invalid date, the same forms that the saving code turns back into NULL
// for the order, lot and dates.
std::optional<ApontamentoProducao> LeApontamento(db::Database &db, int empresa, int codApont)
{
    QSqlQuery q = db.exec(u"SELECT COD_DIV, COD_PLANO_PROD, COD_POSTO, DT_HR_APONT, DOCUMENTO,"
                          " TIPO_LANC, REG_BLOCO_K, COD_OP, CONSIDERA_EST FROM"
                          " PCP_APONTAMENTO_PRODUCAO WHERE COD_EMP = ? AND COD_APONT = ?"_s,
                          {empresa, codApont});
    if (!q.next())
        return std::nullopt;
    ApontamentoProducao ap;
    ap.codApont = codApont;
    ap.filial = q.value(0).toInt();
    ap.codPlanoProd = q.value(1).toInt();
    ap.codPosto = q.value(2).toInt();
    ap.data = q.value(3).toDateTime().date();
    ap.documento = q.value(4).toInt();
    ap.tipoLanc = q.value(5).toInt();
    ap.regBlocoK = q.value(6).toString();
    ap.codOp = q.value(7).toInt();
    ap.consideraEst = q.value(8).toString().trimmed();
    const QVariantList chave{empresa, codApont};
    QSqlQuery i = db.exec(u"SELECT COD_PROD, UNID, QTD_PROD_LIQ, QTD_PERDA, QTD_FORMULAS, LOTE,"
                          " DATA_FABRICACAO, DATA_VALIDADE, USUARIO_CAD, DATAHORA_CAD FROM"
                          " PCP_APONTAMENTO_PRODUCAO_ITENS WHERE COD_EMP = ? AND COD_APONT = ?"
                          " ORDER BY COD_PROD"_s,
                          chave);
    // usuarioCad and datahoraCad are loaded so that gravaItens recognises these items as already
    // stored and keeps their creation data.
    while (i.next())
        ap.itens << ItemApontamento{i.value(0).toInt(),
                                    i.value(1).toString(),
                                    i.value(2).toDouble(),
                                    i.value(3).toDouble(),
                                    i.value(4).toDouble(),
                                    i.value(5).toString(),
                                    i.value(6).toDateTime().date(),
                                    i.value(7).toDateTime().date(),
                                    i.value(8).toString(),
                                    i.value(9).toDateTime()};
    QSqlQuery n = db.exec(u"SELECT COD_APONT_PROD, COD_PROD, UNID, QTD, PERDA FROM"
                          " PCP_APONTAMENTO_PRODUCAO_INSUMOS WHERE COD_EMP = ? AND COD_APONT = ?"
                          " ORDER BY COD_APONT_PROD, COD_PROD"_s,
                          chave);
    while (n.next())
        ap.insumos << InsumoApontamento{n.value(0).toInt(), n.value(1).toInt(),
                                        n.value(2).toString(), n.value(3).toDouble(),
                                        n.value(4).toDouble()};
    return ap;
}

ConsultaPcp ConsultaApontamentos(const FiltroApontamentos &f)
{
    QString sql = u"SELECT A.COD_DIV, A.COD_APONT, P.DESC_PLANO_PROD, T.DESCRICAO AS DESC_POSTO,"
                  " A.DT_HR_APONT, A.DOCUMENTO, A.TIPO_LANC, A.USUARIO_CAD, A.DATAHORA_CAD,"
                  " A.USUARIO_ALT, A.DATAHORA_ALT, A.USUARIO_EST, A.DATAHORA_EST, A.CONSIDERA_EST"
                  " FROM PCP_APONTAMENTO_PRODUCAO A JOIN PCP_PLANO_PRODUCAO P ON P.COD_EMP ="
                  " A.COD_EMP AND P.COD_PLANO_PROD = A.COD_PLANO_PROD JOIN PCP_POSTO_TRAB T ON"
                  " T.COD_EMP = A.COD_EMP AND T.COD_DIV = A.COD_DIV AND T.COD_POSTO = A.COD_POSTO"
                  " WHERE A.COD_EMP = ?"_s;
    QVariantList params{f.empresa};
    if (f.todos)
        return {sql + u" ORDER BY A.COD_APONT DESC"_s, params};
    if (f.busca == BuscaApontamento::Periodo) {
        // The end is the midnight after f.ate, compared with less than, so the whole last day is
        // included. For 1 to 31 March the range runs from 1 March 00:00 up to, but not including,
        // 1 April 00:00.
        params << QDateTime(f.de, QTime(0, 0)) << QDateTime(f.ate.addDays(1), QTime(0, 0));
        return {sql + u" AND A.DT_HR_APONT >= ? AND A.DT_HR_APONT < ? ORDER BY A.COD_APONT"_s,
                params};
    }
    // The plans or posts matching the text first, then their records by key.
    const bool posto = f.busca == BuscaApontamento::Posto;
    // Both variants leave the IN parenthesis open after the UPPER column; the branches below add
    // the comparison and close it. The typed text is put in upper case as well, so case does not
    // matter.
    sql += posto ? u" AND A.COD_POSTO IN (SELECT COD_POSTO FROM PCP_POSTO_TRAB WHERE COD_EMP = ?"
                   " AND UPPER(DESCRICAO)"_s
                 : u" AND A.COD_PLANO_PROD IN (SELECT COD_PLANO_PROD FROM PCP_PLANO_PRODUCAO"
                   " WHERE COD_EMP = ? AND UPPER(DESC_PLANO_PROD)"_s;
    params << f.empresa;
    if (f.semelhanca) {
        sql += db::likeOperator() + u')';
        params << db::likeContains(f.texto.trimmed().toUpper());
    } else {
        sql += u" = ?)"_s;
        params << f.texto.trimmed().toUpper();
    }
    return {sql + u" ORDER BY A.COD_APONT"_s, params};
}

// Finds the product only if it is made at the post and also listed in the plan, both in the same
// division; otherwise the result is nullopt. EXISTS keeps it to one product row however many links
// match.
std::optional<ProdutoApontamento> ProdutoDoPostoNoPlano(db::Database &db, int empresa, int codPosto,
                                                        int codPlanoProd, int produto)
{
    QSqlQuery q = db.exec(u"SELECT PRO.DESCRICAO, PRO.UNID FROM CE_PRODUTOS PRO WHERE"
                          " PRO.COD_EMP = ? AND PRO.COD_PROD = ? AND EXISTS (SELECT 1 FROM"
                          " PCP_PROD_POSTO_TRAB POSTO JOIN PCP_PLANO_PRODUCAO_ITENS PLN ON"
                          " PLN.COD_EMP = POSTO.COD_EMP AND PLN.COD_DIV = POSTO.COD_DIV AND"
                          " PLN.COD_PROD = POSTO.COD_PROD WHERE POSTO.COD_EMP = PRO.COD_EMP AND"
                          " POSTO.COD_PROD = PRO.COD_PROD AND POSTO.COD_POSTO = ? AND"
                          " PLN.COD_PLANO_PROD = ?)"_s,
                          {empresa, produto, codPosto, codPlanoProd});
    if (!q.next())
        return std::nullopt;
    return ProdutoApontamento{q.value(0).toString(), q.value(1).toString()};
}

// Precondition check to run before VinculaOrdemApontamento, which selects the order's products by
// ap.codPosto. An order already linked is not replaced.
RecusaPcp ConfereVinculoOp(const ApontamentoProducao &ap)
{
    if (ap.codPosto <= 0)
        return {u"Por favor selecione um Posto de Trabalho antes de vincular uma Ordem de"
                " Produção."_s,
                u"COD_POSTO"_s};
    if (ap.codOp > 0)
        return {u"Ordem de produção já vinculada anteriormente. Impossível alterá-la."_s,
                u"COD_OP"_s};
    return {};
}

// Links an order and adds its products made at the record's post, with their inputs. It changes
// only ap; nothing is stored until the record is saved. A codOp of 0 or less leaves everything
// unchanged.
void VinculaOrdemApontamento(db::Database &db, int empresa, ApontamentoProducao &ap, int codOp,
                             bool qtdDaOrdem)
{
    if (codOp <= 0)
        return;
    ap.codOp = codOp;
    // The order's products made at the post, then all their inputs in one read.
    QSqlQuery e = db.exec(u"SELECT E.COD_PROD, C.UNID FROM PCP_OP_ELAB E INNER JOIN"
                          " PCP_PROD_POSTO_TRAB PT ON (PT.COD_EMP = E.COD_EMP AND PT.COD_PROD ="
                          " E.COD_PROD) INNER JOIN CE_PRODUTOS C ON (C.COD_EMP = E.COD_EMP AND"
                          " C.COD_PROD = E.COD_PROD) WHERE E.COD_EMP = ? AND E.COD_OP = ? AND"
                          " PT.COD_POSTO = ? GROUP BY E.COD_PROD, C.UNID ORDER BY E.COD_PROD"_s,
                          {empresa, codOp, ap.codPosto});
    // Only products added in this call receive inputs from the order. An item already in the
    // record keeps its own, which would otherwise be listed twice.
    QList<int> novos;
    while (e.next()) {
        const int prod = e.value(0).toInt();
        const bool existe = std::any_of(ap.itens.begin(), ap.itens.end(),
                                        [&](const ItemApontamento &i) { return i.produto == prod; });
        if (existe)
            continue;
        ItemApontamento item;
        item.produto = prod;
        item.unid = e.value(1).toString();
        ap.itens << item;
        novos << prod;
    }
    QSqlQuery i = db.exec(u"SELECT I.COD_ELAB, I.COD_PROD, C.UNID, COALESCE(I.QTD, 0) FROM"
                          " PCP_OP_ITEM I INNER JOIN CE_PRODUTOS C ON (C.COD_EMP = I.COD_EMP AND"
                          " C.COD_PROD = I.COD_PROD) WHERE I.COD_EMP = ? AND I.COD_OP = ? ORDER BY"
                          " I.COD_ELAB, I.COD_PROD"_s,
                          {empresa, codOp});
    while (i.next()) {
        // The query returns the inputs of the whole order, so those made for products of other
        // posts or for items already present are passed over here. COD_ELAB is compared as a
        // product code and becomes the input's codApontProd.
        if (!novos.contains(i.value(0).toInt()))
            continue;
        // Without qtdDaOrdem the inputs enter with quantity 0, to be filled in later;
        // ValidaApontamento refuses a zero input unless quantities come by label.
        ap.insumos << InsumoApontamento{i.value(0).toInt(), i.value(1).toInt(), i.value(2).toString(),
                                        qtdDaOrdem ? i.value(3).toDouble() : 0.0, 0};
    }
}

} // namespace tarvo::production
