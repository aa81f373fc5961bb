#include "production/necessidades_producao.h"

#include "production/arvore_produtos.h"
#include "production/calculo_plano_producao.h"
#include "production/plano_producao.h"

#include "framework/app/job_runner.h"
#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/company_keys.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/row_insert.h"
#include "framework/db/row_lock.h"
#include "framework/db/server_clock.h"
#include "framework/db/statistics.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"

#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <tuple>

using namespace Qt::StringLiterals;

namespace tarvo::production {

namespace {

const QString kNecessidades = u"PCP_NECESSIDADES"_s;

QVariant diaNecessidade(const QDate &d)
{
    return d.isValid() ? QVariant(QDateTime(d, QTime(0, 0)))
                       : QVariant(QMetaType(QMetaType::QDateTime));
}

// A tree without a base quantity makes its inputs for one unit, as in the plan.
double baseNecessidade(const ArvorePlano &a)
{
    return a.qtdBase > 0 ? a.qtdBase : 1.0;
}

ImagemLinha imagemNecessidade(db::Database &db, int empresa, int codNeces)
{
    return LeImagemLinha(db,
                         u"SELECT * FROM PCP_NECESSIDADES WHERE COD_EMP = ? AND COD_NECES = ?"_s,
                         {empresa, codNeces});
}

QHash<int, double> estoquesDaFilial(db::Database &db, int empresa, int filial,
                                    const QList<int> &produtos)
{
    QHash<int, double> estoque;
    // By the rows' whole keys (framework/db/company_keys.h): a list of codes beside the company
    // and branch is read, on a database never analysed, as all the branch's stock.
    db::forEachCompanyKeySlice(db, {u"COD_EMP"_s, u"COD_FIL"_s}, {empresa, filial}, u"COD_PROD"_s,
                               produtos, [&](const db::CompanyKeys &k) {
                                   QSqlQuery q = db.exec(u"SELECT COD_PROD, ESTOQUE FROM"
                                                         " CE_ESTOQUEFILIAL WHERE "_s +
                                                             k.condition,
                                                         k.values);
                                   while (q.next())
                                       estoque[q.value(0).toInt()] = q.value(1).toDouble();
                               });
    return estoque;
}

// The plan's rows and the trees the generation reads in its transaction, never analysed (a new
// company's first plan, a restore, an import): PostgreSQL plans them from their pages alone and
// joins them row by row where, analysed, it reads them in one pass. Their statistics first,
// outside any transaction so that no one waits on ANALYZE's lock; once gathered, only the
// catalogue is asked. Plans without them are slower, not wrong: a failure is only logged.
void confereEstatisticasDaGeracao(db::Database &db)
{
    if (db.inTransaction())
        return;
    try {
        db::gatherMissingStatistics(db, {u"PCP_PLANO_PRODUCAO_ITENS"_s, u"PCP_ARVORE_PRODUTOS"_s,
                                         u"PCP_ARVORE_PRODUTOS_ITENS"_s});
    } catch (const std::exception &e) {
        qWarning("Estatísticas do plano e das árvores não atualizadas: %s",
                 qUtf8Printable(errorMessage(e)));
    }
}

// The plan's products to produce with their quantities summed, read by the plan's key.
QHash<int, double> produtosDoPlano(db::Database &db, int empresa, int codPlanoProd)
{
    QSqlQuery q = db.exec(u"SELECT COD_PROD, SUM(QTD_PRODUCAO) FROM PCP_PLANO_PRODUCAO_ITENS"
                          " WHERE COD_EMP = ? AND COD_PLANO_PROD = ? AND QTD_PRODUCAO > 0"
                          " GROUP BY COD_PROD"_s,
                          {empresa, codPlanoProd});
    QHash<int, double> doPlano;
    while (q.next())
        doPlano.insert(q.value(0).toInt(), q.value(1).toDouble());
    return doPlano;
}

// One row of a tree read: the tree's product (columns 0-3: product, branch, base, loss) and
// one of its inputs from `primeiroInsumo` on (product, unit, quantity, loss), null without any.
void guardaArvore(const QSqlQuery &q, int primeiroInsumo, QHash<int, ArvorePlano> &arvores)
{
    const int produto = q.value(0).toInt();
    auto a = arvores.find(produto);
    if (a == arvores.end())
        a = arvores.insert(produto,
                           {q.value(1).toInt(), q.value(2).toDouble(), q.value(3).toDouble(), {}});
    if (!q.isNull(primeiroInsumo))
        a->insumos << InsumoArvorePlano{
            q.value(primeiroInsumo).toInt(), q.value(primeiroInsumo + 1).toString(),
            q.value(primeiroInsumo + 2).toDouble(), q.value(primeiroInsumo + 3).toDouble()};
}

// PostgreSQL: the plan's rows by the plan's key, then their trees and the trees' inputs, the
// products bound as one array. Joined in one select, the plan kept after the fifth run, not
// knowing which plan it reads, takes any plan for half the table once one plan holds most of
// it, and reads every tree's inputs whole. The array, read through a sub-select, is taken for a
// handful of codes in every plan, the first run's too: bound as it stands, a never-analysed
// database's first plan counts its codes and reads all the company's trees instead. The trees
// are kept apart (materialised), and the inputs joined to them by whole keys.
void arvoresPorLista(db::Database &db, int empresa, int codPlanoProd, QHash<int, double> &doPlano,
                     QHash<int, ArvorePlano> &arvores)
{
    doPlano = produtosDoPlano(db, empresa, codPlanoProd);
    if (doPlano.isEmpty())
        return;
    QStringList codigos;
    for (auto p = doPlano.cbegin(); p != doPlano.cend(); ++p)
        codigos << QString::number(p.key());
    QSqlQuery q = db.exec(
        u"WITH ARVORES AS MATERIALIZED (SELECT A.COD_EMP, A.COD_ARVORE, A.COD_PROD, A.COD_DIV,"
        " A.QTD, A.PERDA FROM UNNEST((SELECT CAST(? AS INTEGER[]))) AS K (COD_PROD) JOIN"
        " PCP_ARVORE_PRODUTOS A ON A.COD_EMP = ? AND A.COD_PROD = K.COD_PROD) SELECT T.COD_PROD,"
        " T.COD_DIV, T.QTD, T.PERDA, I.COD_PROD, I.UNID, I.QTD, I.PERDA FROM ARVORES T LEFT JOIN"
        " PCP_ARVORE_PRODUTOS_ITENS I ON I.COD_EMP = T.COD_EMP AND I.COD_ARVORE = T.COD_ARVORE"_s,
        {u"{"_s + codigos.join(u',') + u"}"_s, empresa});
    while (q.next())
        guardaArvore(q, 4, arvores);
}

// SQLite: one read. The plan's products and their trees are joined by whole keys, the company
// taken from the plan's rows rather than bound beside the codes, and kept apart (materialised)
// before the inputs are joined to them, again by whole keys.
void arvoresNumaLeitura(db::Database &db, int empresa, int codPlanoProd,
                        QHash<int, double> &doPlano, QHash<int, ArvorePlano> &arvores)
{
    QSqlQuery q = db.exec(
        u"WITH ARVORES AS MATERIALIZED (SELECT P.COD_PROD, P.QTD AS QTD_PLANO, A.COD_EMP,"
        " A.COD_ARVORE, A.COD_DIV, A.QTD, A.PERDA FROM (SELECT COD_EMP, COD_PROD,"
        " SUM(QTD_PRODUCAO) AS QTD FROM PCP_PLANO_PRODUCAO_ITENS WHERE COD_EMP = ? AND"
        " COD_PLANO_PROD = ? AND QTD_PRODUCAO > 0 GROUP BY COD_EMP, COD_PROD) P LEFT JOIN"
        " PCP_ARVORE_PRODUTOS A ON A.COD_EMP = P.COD_EMP AND A.COD_PROD = P.COD_PROD) SELECT"
        " T.COD_PROD, T.COD_DIV, T.QTD, T.PERDA, I.COD_PROD, I.UNID, I.QTD, I.PERDA, T.QTD_PLANO"
        " FROM ARVORES T LEFT JOIN PCP_ARVORE_PRODUTOS_ITENS I ON I.COD_EMP = T.COD_EMP AND"
        " I.COD_ARVORE = T.COD_ARVORE"_s,
        {empresa, codPlanoProd});
    while (q.next()) {
        doPlano.insert(q.value(0).toInt(), q.value(8).toDouble());
        if (!q.isNull(1))
            guardaArvore(q, 4, arvores);
    }
}

// The plan's products to produce (their quantities summed, in code order) with their trees and
// the trees' inputs (a product has one tree); the trees outside the plan that those inputs lead
// to, as the plan build walks them, looked up by the inputs' keys. The rows come in no order
// (sorting every input costs the server more than it costs here): they are put in order below.
QHash<int, ArvorePlano> arvoresDoPlano(db::Database &db, int empresa, int codPlanoProd,
                                       QList<ProdutoNecessidade> &produtos)
{
    QHash<int, ArvorePlano> arvores;
    QHash<int, double> doPlano; // product → its summed quantity
    if (db.engine() == db::Engine::Postgres)
        arvoresPorLista(db, empresa, codPlanoProd, doPlano, arvores);
    else
        arvoresNumaLeitura(db, empresa, codPlanoProd, doPlano, arvores);
    QList<int> codigos = doPlano.keys();
    std::sort(codigos.begin(), codigos.end());
    QSet<int> vistos;
    QList<int> proximos; // the inputs outside the plan, in the order first met
    for (const int produto : std::as_const(codigos)) {
        produtos << ProdutoNecessidade{produto, doPlano.value(produto)};
        const auto arvore = arvores.find(produto);
        if (arvore == arvores.end())
            continue;
        std::sort(arvore->insumos.begin(), arvore->insumos.end(),
                  [](const auto &x, const auto &y) { return x.produto < y.produto; });
        for (const InsumoArvorePlano &i : std::as_const(arvore->insumos))
            if (!doPlano.contains(i.produto) && !vistos.contains(i.produto)) {
                vistos << i.produto;
                proximos << i.produto;
            }
    }
    if (!proximos.isEmpty()) {
        QHash<int, ArvorePlano> fora;
        LeArvoresPlano(db, empresa, proximos, fora);
        for (auto f = fora.cbegin(); f != fora.cend(); ++f)
            arvores.insert(f.key(), f.value());
    }
    return arvores;
}

} // namespace

QString RotinaNecessidades()
{
    return u"UF_frmPCPNecessidades"_s;
}

QString MensagemNecessidadeExistente()
{
    return u"Plano de produção já cadastrado para geração de Necessidades!"_s;
}

std::optional<CabecalhoNecessidade> AbreNecessidadeDoPlano(db::Database &db, int empresa,
                                                           int codPlano)
{
    QSqlQuery q = db.exec(
        u"SELECT P.COD_DIV, P.COD_PARAM, P.COD_PLANO_VENDAS, P.DESC_PLANO_PROD, P.DATA_INI,"
        " P.DATA_FIM, N.COD_NECES, N.COD_DIV, N.COD_PARAM, N.COD_PLANO_VENDAS, N.DATA_INI,"
        " N.DATA_FIM FROM PCP_PLANO_PRODUCAO P LEFT JOIN PCP_NECESSIDADES N ON N.COD_EMP ="
        " P.COD_EMP AND N.COD_PLANO_PROD = P.COD_PLANO_PROD WHERE P.COD_EMP = ? AND"
        " P.COD_PLANO_PROD = ?"_s,
        {empresa, codPlano});
    if (!q.next())
        return std::nullopt;
    CabecalhoNecessidade c;
    c.codPlanoProd = codPlano;
    c.descPlanoProd = q.value(3).toString();
    const bool gravado = !q.value(6).isNull();
    const int base = gravado ? 7 : 0;
    c.codNeces = gravado ? q.value(6).toInt() : 0;
    c.filial = q.value(base).toInt();
    c.codParam = q.value(base + 1).toInt();
    c.codPlanoVendas = q.value(base + 2).toInt();
    c.dataIni = q.value(gravado ? 10 : 4).toDate();
    c.dataFim = q.value(gravado ? 11 : 5).toDate();
    return c;
}

RecusaPcp GravaNecessidade(db::Database &db, CabecalhoNecessidade &c, const UsuarioPcp &quem)
{
    if (c.codPlanoProd <= 0)
        return {u"Escolha um Plano de Produção!"_s, QString()};
    ExigeTamanho(u"USUARIO_CAD"_s, quem.nome, 30);
    RecusaPcp recusa;
    int codigo = 0;
    try {
        db::runWithRetries(db, [&] {
            recusa = {};
            db::Transaction tx(db);
            if (db.scalar(u"SELECT COUNT(*) FROM PCP_NECESSIDADES WHERE COD_EMP = ? AND"
                          " COD_PLANO_PROD = ?"_s,
                          {quem.empresa, c.codPlanoProd})
                    .toInt() > 0) {
                recusa = {MensagemNecessidadeExistente(), QString()};
                return;
            }
            codigo = ProximoCodigoPcp(db, kNecessidades, u"COD_NECES"_s, quem.empresa);
            db.exec(u"INSERT INTO PCP_NECESSIDADES (COD_EMP, COD_DIV, COD_NECES, DATA_INI,"
                    " DATA_FIM, COD_PLANO_PROD, COD_PARAM, COD_PLANO_VENDAS, USUARIO_CAD,"
                    " DATAHORA_CAD) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                    {quem.empresa, c.filial, codigo, diaNecessidade(c.dataIni), diaNecessidade(c.dataFim),
                     c.codPlanoProd, c.codParam, c.codPlanoVendas, quem.nome,
                     db::DataHoraServidor(db)});
            GravaAuditoriaPcp(db, RotinaNecessidades(), kNecessidades, quem.nome, u"SALVAR"_s,
                              QString(),
                              ImagemAtual(imagemNecessidade(db, quem.empresa, codigo)));
            tx.commit();
        });
    } catch (const std::exception &e) {
        // Another desk stored the plan's header between our read and our insert.
        if (db::isUniqueViolation(e))
            return {MensagemNecessidadeExistente(), QString()};
        throw;
    }
    if (recusa.aceita())
        c.codNeces = codigo;
    return recusa;
}

ResultadoNecessidades CalculaNecessidades(const QList<ProdutoNecessidade> &produtos,
                                          const QHash<int, ArvorePlano> &arvores)
{
    ResultadoNecessidades r;
    QList<int> raizes;
    for (const ProdutoNecessidade &p : produtos)
        if (arvores.contains(p.produto))
            raizes << p.produto;
    r.ciclo = CicloArvoresPlano(arvores, raizes);
    if (!r.ciclo.isEmpty())
        return r;
    for (const ProdutoNecessidade &p : produtos) {
        const auto arvore = arvores.constFind(p.produto);
        if (p.qtd <= 0 || arvore == arvores.cend())
            continue;
        // The product's lines so far, looked up in place: a tree holds few inputs.
        const qsizetype primeira = r.linhas.size();
        for (const InsumoArvorePlano &ins : arvore->insumos) {
            if (arvores.contains(ins.produto))
                continue; // semi-finished: the plan produces it
            if (ins.perda >= 100.0) {
                r.linhas.clear();
                r.perdaTotal = ins.produto;
                return r;
            }
            const double q = p.qtd / baseNecessidade(*arvore) * ins.qtd / (1.0 - ins.perda / 100.0);
            qsizetype l = primeira;
            while (l < r.linhas.size() && r.linhas.at(l).insumo != ins.produto)
                ++l;
            if (l == r.linhas.size())
                r.linhas << LinhaNecessidade{p.produto, ins.produto, ins.unid, 0};
            r.linhas[l].qtd += q;
        }
    }
    for (LinhaNecessidade &l : r.linhas)
        l.qtd = ArredondaValor(l.qtd, 3);
    std::sort(r.linhas.begin(), r.linhas.end(), [](const auto &a, const auto &b) {
        return std::pair(a.produto, a.insumo) < std::pair(b.produto, b.insumo);
    });
    return r;
}

double NecessidadeLiquida(double necessaria, double disponivel)
{
    if (disponivel <= 0)
        return necessaria;
    return std::max(0.0, ArredondaValor(necessaria - disponivel, 3));
}

void PRC_ERP_PCP_GERAR_NECESSIDADES(db::Database &db, int PCOD_EMP, int PCOD_NECES,
                                    int PCOD_PLANO_PROD, jobs::JobControl *controle)
{
    confereEstatisticasDaGeracao(db);
    db::Transaction tx(db);
    // Two desks regenerating one plan take turns on its header; the plan's branch comes with it.
    QSqlQuery cab = db::lockRows(
        db,
        u"SELECT N.COD_DIV, (SELECT P.COD_DIV FROM PCP_PLANO_PRODUCAO P WHERE P.COD_EMP ="
        " N.COD_EMP AND P.COD_PLANO_PROD = N.COD_PLANO_PROD) FROM PCP_NECESSIDADES N WHERE"
        " N.COD_EMP = ? AND N.COD_NECES = ? AND N.COD_PLANO_PROD = ?"_s,
        {PCOD_EMP, PCOD_NECES, PCOD_PLANO_PROD});
    if (!cab.next())
        throw Error(u"Necessidades não encontradas para o Plano de Produção!"_s);
    const QVariant filial = cab.value(1);
    if (filial.isNull())
        throw Error(u"Plano de Produção não encontrado!"_s);
    if (controle)
        controle->setStatus(u"Lendo o plano e as árvores…"_s);
    QList<ProdutoNecessidade> produtos;
    const QHash<int, ArvorePlano> arvores = arvoresDoPlano(db, PCOD_EMP, PCOD_PLANO_PROD, produtos);
    if (controle)
        controle->checkCancel();
    const ResultadoNecessidades r = CalculaNecessidades(produtos, arvores);
    if (!r.ciclo.isEmpty())
        throw Error(MensagemCicloFormulacao(db, PCOD_EMP, r.ciclo));
    if (r.perdaTotal)
        throw Error(u"a perda de 100% do insumo %1 - %2 não deixa calcular a necessidade."_s
                        .arg(r.perdaTotal)
                        .arg(app::DescricaoProduto(db, PCOD_EMP, r.perdaTotal).value_or(QString())));
    QList<int> insumos;
    QSet<int> vistos;
    for (const LinhaNecessidade &l : r.linhas)
        if (!vistos.contains(l.insumo)) {
            vistos << l.insumo;
            insumos << l.insumo;
        }
    const QHash<int, double> estoque = estoquesDaFilial(db, PCOD_EMP, filial.toInt(), insumos);
    db.exec(u"DELETE FROM PCP_NECESSIDADES_ITENS WHERE COD_EMP = ? AND COD_PLANO_PROD = ?"_s,
            {PCOD_EMP, PCOD_PLANO_PROD});
    if (controle) {
        controle->setStatus(u"Gravando as necessidades…"_s);
        controle->setMaximum(int(r.linhas.size()));
    }
    QList<QVariantList> linhas;
    linhas.reserve(r.linhas.size());
    for (const LinhaNecessidade &l : r.linhas) {
        ExigeTamanho(u"UNID"_s, l.unid, 5);
        linhas << QVariantList{PCOD_EMP, PCOD_NECES,      PCOD_PLANO_PROD,
                               l.produto, l.insumo,       l.unid,
                               l.qtd,     estoque.value(l.insumo, 0.0)};
    }
    // Many rows to a statement: few round trips, whatever the plan's size.
    db::insertRows(db, u"PCP_NECESSIDADES_ITENS"_s,
                   {u"COD_EMP"_s, u"COD_NECES"_s, u"COD_PLANO_PROD"_s, u"COD_PROD"_s,
                    u"COD_PROD_NEC"_s, u"UNID"_s, u"QTD_PROD_NEC"_s, u"QTD_PROD_NEC_DISP"_s},
                   linhas);
    if (controle) {
        controle->advance(int(linhas.size()));
        controle->checkCancel();
    }
    tx.commit();
}

std::optional<QString> GeraNecessidades(db::Database &db, int empresa, int codNeces,
                                        int codPlanoProd)
{
    const jobs::JobOutcome fim =
        jobs::runJob({u"Gerar Necessidades"_s,
                      [&](db::Database &banco, jobs::JobControl &c) {
                          db::runWithRetries(banco, [&] {
                              PRC_ERP_PCP_GERAR_NECESSIDADES(banco, empresa, codNeces,
                                                             codPlanoProd, &c);
                          });
                      },
                      &db});
    if (fim.falhou())
        return u"Erro ao Gerar Necessidades! Msg.Original: "_s + fim.mensagem;
    return std::nullopt;
}

namespace {

// PostgreSQL plans a catalogue it never analysed (a restore, an import) as a few hundred rows
// and reads it whole for the lists' products: its statistics first, outside any transaction so
// that no one waits on ANALYZE's lock; once gathered, only the catalogue is asked. Plans without
// them are slower, not wrong: a failure is only logged.
void confereEstatisticasDosProdutos(db::Database &db)
{
    if (db.inTransaction())
        return;
    try {
        db::gatherMissingStatistics(db, {u"CE_PRODUTOS"_s});
    } catch (const std::exception &e) {
        qWarning("Estatísticas do cadastro de produtos não atualizadas: %s",
                 qUtf8Printable(errorMessage(e)));
    }
}

} // namespace

QHash<int, ProdutoDescrito> DescreveProdutosPcp(db::Database &db, int empresa,
                                                const QList<int> &produtos)
{
    QHash<int, ProdutoDescrito> d;
    QList<int> unicos = produtos;
    std::sort(unicos.begin(), unicos.end());
    unicos.erase(std::unique(unicos.begin(), unicos.end()), unicos.end());
    if (!unicos.isEmpty())
        confereEstatisticasDosProdutos(db);
    // By the products' whole keys (framework/db/company_keys.h).
    db::forEachCompanyKeySlice(
        db, u"COD_EMP"_s, empresa, u"COD_PROD"_s, unicos, [&](const db::CompanyKeys &k) {
            QSqlQuery q = db.exec(u"SELECT COD_PROD, DESCRICAO, UNID FROM"
                                  " CE_PRODUTOS WHERE "_s +
                                      k.condition,
                                  k.values);
            while (q.next())
                d.insert(q.value(0).toInt(), {q.value(1).toString(), q.value(2).toString()});
        });
    return d;
}

namespace {

template <typename T> void porDescricao(QList<T> &l)
{
    std::stable_sort(l.begin(), l.end(), [](const T &a, const T &b) {
        return std::pair(a.descricao, a.produto) < std::pair(b.descricao, b.produto);
    });
}

template <typename T> QHash<int, ProdutoDescrito> descreve(db::Database &db, int empresa,
                                                           const QList<T> &l)
{
    QList<int> codigos;
    for (const T &i : l)
        codigos << i.produto;
    return DescreveProdutosPcp(db, empresa, codigos);
}

} // namespace

QList<ItemAProduzir> ItensAProduzir(db::Database &db, int empresa, int codPlano)
{
    // The same product as a semi-finished input of another is folded into its finished row.
    QSqlQuery q = db.exec(
        u"SELECT I.COD_PROD, I.UNID, I.QTD_PRODUCAO, S.QTD_PRODUCAO FROM"
        " PCP_PLANO_PRODUCAO_ITENS I LEFT JOIN PCP_PLANO_PRODUCAO_ITENS S ON S.COD_EMP ="
        " I.COD_EMP AND S.COD_PLANO_PROD = I.COD_PLANO_PROD AND S.COD_PROD = I.COD_PROD AND"
        " S.INTERMEDIARIO = 'S' AND S.QTD_PRODUCAO > 0 WHERE I.COD_EMP = ? AND"
        " I.COD_PLANO_PROD = ? AND COALESCE(I.INTERMEDIARIO, 'N') = 'N' AND I.QTD_PRODUCAO > 0"_s,
        {empresa, codPlano});
    QList<ItemAProduzir> l;
    while (q.next())
        l << ItemAProduzir{q.value(0).toInt(), QString(), q.value(1).toString(),
                           q.value(2).toDouble() + q.value(3).toDouble()};
    const QHash<int, ProdutoDescrito> d = descreve(db, empresa, l);
    for (ItemAProduzir &i : l) {
        i.descricao = d.value(i.produto).descricao;
        i.unid = d.value(i.produto).unid;
    }
    porDescricao(l);
    return l;
}

QList<SemiAcabado> SemiAcabadosDoPlano(db::Database &db, int empresa, int codPlano)
{
    QSqlQuery q = db.exec(
        u"SELECT I.COD_PROD, I.UNID, I.QTD_PLANO_VENDAS, E.ESTOQUE, I.QTD_PRODUCAO FROM"
        " PCP_PLANO_PRODUCAO_ITENS I LEFT JOIN CE_ESTOQUEFILIAL E ON E.COD_EMP = I.COD_EMP AND"
        " E.COD_FIL = I.COD_DIV AND E.COD_PROD = I.COD_PROD LEFT JOIN PCP_PLANO_PRODUCAO_ITENS F"
        " ON F.COD_EMP = I.COD_EMP AND F.COD_PLANO_PROD = I.COD_PLANO_PROD AND F.COD_PROD ="
        " I.COD_PROD AND F.INTERMEDIARIO = 'N' AND F.QTD_PRODUCAO > 0 WHERE I.COD_EMP = ? AND"
        " I.COD_PLANO_PROD = ? AND I.INTERMEDIARIO = 'S' AND F.COD_PROD IS NULL"_s,
        {empresa, codPlano});
    QList<SemiAcabado> l;
    while (q.next())
        l << SemiAcabado{q.value(0).toInt(),
                         QString(),
                         q.value(1).toString(),
                         q.value(2).toDouble(),
                         std::max(0.0, q.value(3).toDouble()),
                         q.value(4).toDouble()};
    const QHash<int, ProdutoDescrito> d = descreve(db, empresa, l);
    for (SemiAcabado &s : l) {
        s.descricao = d.value(s.produto).descricao;
        if (s.unid.isEmpty())
            s.unid = d.value(s.produto).unid;
    }
    porDescricao(l);
    return l;
}

QList<InsumoNecessario> InsumosDoPlano(db::Database &db, int empresa, int codPlano)
{
    QSqlQuery q = db.exec(
        u"SELECT COD_PROD_NEC, MAX(UNID), SUM(COALESCE(QTD_PROD_NEC, 0)),"
        " COALESCE(QTD_PROD_NEC_DISP, 0) FROM PCP_NECESSIDADES_ITENS WHERE COD_EMP = ? AND"
        " COD_PLANO_PROD = ? GROUP BY COD_PROD_NEC, COALESCE(QTD_PROD_NEC_DISP, 0)"_s,
        {empresa, codPlano});
    QList<InsumoNecessario> l;
    while (q.next()) {
        InsumoNecessario i{q.value(0).toInt(), QString(), q.value(1).toString(),
                           ArredondaValor(q.value(2).toDouble(), 3), q.value(3).toDouble(), 0};
        i.qtd = NecessidadeLiquida(i.qtdNec, i.qtdDisp);
        i.qtdDisp = std::max(0.0, i.qtdDisp);
        l << i;
    }
    const QHash<int, ProdutoDescrito> d = descreve(db, empresa, l);
    for (InsumoNecessario &i : l) {
        i.descricao = d.value(i.produto).descricao;
        if (d.contains(i.produto))
            i.unid = d.value(i.produto).unid;
    }
    porDescricao(l);
    return l;
}

namespace {

QString descricaoNecessidade(const QVariant &codigo, const QVariant &descricao)
{
    if (codigo.isNull())
        return QString();
    return codigo.toString() + u" - "_s + descricao.toString().trimmed();
}

} // namespace

db::RowSet PRC_ERP_PCP_CONS_NECESSIDADES(db::Database &db, int PCOD_EMP, int PCOD_PLANO,
                                         int PTIPO)
{
    db::RowSet r;
    r.columns = QStringList{u"COD_PLANO_PROD"_s, u"DESC_PLANO_PROD"_s,  u"PLANO_PRODUCAO"_s,
                            u"COD_DIV"_s,        u"FILIAL"_s,           u"DATA_INI"_s,
                            u"DATA_FIM"_s,       u"COD_PROD_REF"_s,     u"PRODUTO_REF"_s,
                            u"UNID_REF"_s,       u"QTD_PRODUCAO"_s,     u"COD_PROD_NEC"_s,
                            u"PRODUTO_NEC"_s,    u"UNID_NEC"_s,         u"QTD_PROD_NEC"_s,
                            u"QTD_PROD_NEC_DISP"_s, u"QTD"_s};
    QSqlQuery cab = db.exec(u"SELECT PL.DESC_PLANO_PROD, PL.COD_DIV, D.RAZAO_SOCIAL, PL.DATA_INI,"
                            " PL.DATA_FIM FROM PCP_PLANO_PRODUCAO PL LEFT JOIN TDIVISAO D ON"
                            " D.COD_EMP = PL.COD_EMP AND D.COD_DIV = PL.COD_DIV WHERE PL.COD_EMP"
                            " = ? AND PL.COD_PLANO_PROD = ?"_s,
                            {PCOD_EMP, PCOD_PLANO});
    if (!cab.next())
        return r;
    const bool porProduto = PTIPO == 1;
    // Per product: one row per stored need; whole plan: the inputs summed.
    QSqlQuery q = db.exec(
        porProduto ? u"SELECT COD_PROD, COD_PROD_NEC, UNID, COALESCE(QTD_PROD_NEC, 0),"
                     " COALESCE(QTD_PROD_NEC_DISP, 0) FROM PCP_NECESSIDADES_ITENS WHERE COD_EMP"
                     " = ? AND COD_PLANO_PROD = ?"_s
                   : u"SELECT NULL, COD_PROD_NEC, MAX(UNID), SUM(COALESCE(QTD_PROD_NEC, 0)),"
                     " COALESCE(QTD_PROD_NEC_DISP, 0) FROM PCP_NECESSIDADES_ITENS WHERE COD_EMP"
                     " = ? AND COD_PLANO_PROD = ? GROUP BY COD_PROD_NEC,"
                     " COALESCE(QTD_PROD_NEC_DISP, 0)"_s,
        {PCOD_EMP, PCOD_PLANO});
    struct Linha {
        QVariant ref;
        int insumo;
        QString unid;
        double nec, disp;
    };
    QList<Linha> linhas;
    QList<int> codigos;
    while (q.next()) {
        linhas << Linha{q.value(0), q.value(1).toInt(), q.value(2).toString(),
                        ArredondaValor(q.value(3).toDouble(), 3), q.value(4).toDouble()};
        codigos << linhas.back().insumo;
        if (porProduto)
            codigos << linhas.back().ref.toInt();
    }
    QHash<int, double> produzir;
    if (porProduto) {
        QSqlQuery p = db.exec(u"SELECT COD_PROD, SUM(QTD_PRODUCAO) FROM PCP_PLANO_PRODUCAO_ITENS"
                              " WHERE COD_EMP = ? AND COD_PLANO_PROD = ? AND QTD_PRODUCAO > 0"
                              " GROUP BY COD_PROD"_s,
                              {PCOD_EMP, PCOD_PLANO});
        while (p.next())
            produzir.insert(p.value(0).toInt(), p.value(1).toDouble());
    }
    const QHash<int, ProdutoDescrito> d = DescreveProdutosPcp(db, PCOD_EMP, codigos);
    std::stable_sort(linhas.begin(), linhas.end(), [&](const Linha &a, const Linha &b) {
        const auto chave = [&](const Linha &l) {
            return std::tuple(d.value(l.ref.toInt()).descricao, l.ref.toInt(),
                              d.value(l.insumo).descricao, l.insumo);
        };
        return chave(a) < chave(b);
    });
    const QVariant codPlano = PCOD_PLANO;
    for (const Linha &l : std::as_const(linhas)) {
        const int ref = l.ref.toInt();
        const bool descrito = d.contains(l.insumo);
        r.rows << QVariantList{codPlano,
                               cab.value(0),
                               descricaoNecessidade(codPlano, cab.value(0)),
                               cab.value(1),
                               descricaoNecessidade(cab.value(1), cab.value(2)),
                               cab.value(3),
                               cab.value(4),
                               porProduto ? QVariant(ref) : QVariant(),
                               porProduto ? QVariant(d.value(ref).descricao) : QVariant(),
                               porProduto ? QVariant(d.value(ref).unid) : QVariant(),
                               porProduto ? QVariant(produzir.value(ref)) : QVariant(),
                               l.insumo,
                               d.value(l.insumo).descricao,
                               descrito ? d.value(l.insumo).unid : l.unid,
                               l.nec,
                               std::max(0.0, l.disp),
                               NecessidadeLiquida(l.nec, l.disp)};
    }
    return r;
}

} // namespace tarvo::production
