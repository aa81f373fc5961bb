/*
 * Works out what a production plan has to make, starting from the quantities sold. Each sale
 * becomes a finished item, net of what is available and raised for loss; the inputs that have
 * trees of their own then become semi-finished items, pass after pass, until a pass touches none.
 * Everything is computed from the input structure without a database. The cycle check must come
 * before the passes, because they would not end on a circular tree.
 */
#include "production/calculo_plano_producao.h"

#include "framework/core/rounding.h"

#include <QSet>

#include <algorithm>

namespace tarvo::production {

namespace {

// The need for one semi-finished product, kept across the passes. Unit, loss and stock come from
// the first tree line that reaches the product; later lines add only to the quantity.
struct Necessidade {
    double qtd = 0;
    QString unid;
    double perda = 0;
    double estoque = 0;
    bool adicionado = false;
};

// A product without a stock entry, or with a negative one, counts as zero.
double estoqueDe(const EntradaPlanoProducao &e, int filial, int produto)
{
    return std::max(0.0, e.estoque.value(ChaveEstoquePlano(filial, produto), 0.0));
}

// A tree without a base quantity makes its inputs for one unit.
double baseDe(const ArvorePlano &a)
{
    return a.qtdBase > 0 ? a.qtdBase : 1.0;
}

ItemPlanoProducao item(const EntradaPlanoProducao &e, int produto, const QString &unid, double q,
                       double perda, double estoque, bool intermediario, bool tambemAcabado)
{
    ItemPlanoProducao i;
    i.produto = produto;
    i.unid = unid;
    i.intermediario = intermediario;
    i.qtdPlanoVendas = ArredondaValor(q, 3);
    i.qtdEstAcabados = estoque;
    i.qtdCompNReceb = e.compras.value(produto, 0.0);
    i.qtdPedEmp = e.empenhados.value(produto, 0.0);
    double disp = i.qtdEstAcabados;
    // Purchases and reserved quantities are recorded in the item in any case, but change what is
    // available only when their switch is on.
    if (e.comprasNaoRecebidas)
        disp += i.qtdCompNReceb;
    if (e.pedidosEmpenhados)
        disp -= i.qtdPedEmp;
    i.qtdDisp = std::max(0.0, disp);
    const double fator = 1.0 - perda / 100.0;
    // The finished item already netted the stock: its semi-finished twin is grossed up only.
    const double liquido = tambemAcabado ? q : q - i.qtdDisp;
    // With 100 needed, 10 available and a 10% loss, (100 - 10) / 0.9 gives 100 to produce, of
    // which 10 are lost. Stock above the need would make this negative, hence the floor at zero.
    // The loss must be below 100 here, or the divisor reaches zero.
    i.qtdProducao = std::max(0.0, ArredondaValor(liquido / fator, 3));
    i.qtdProducaoOriginal = i.qtdProducao;
    i.qtdPerda = ArredondaValor(i.qtdProducao * perda / 100.0, 3);
    return i;
}

} // namespace

// Depth-first walk with its own stack; each entry remembers the next input to visit. White is
// unseen, grey is on the current path and black is finished, so a product shared by two trees is
// not mistaken for a cycle.
QList<int> CicloArvoresPlano(const QHash<int, ArvorePlano> &arvores, const QList<int> &inicio)
{
    enum Cor : char { Branco, Cinza, Preto };
    QHash<int, char> cor;
    for (int raiz : inicio) {
        if (cor.value(raiz, Branco) != Branco)
            continue;
        QList<std::pair<int, qsizetype>> pilha{{raiz, 0}};
        cor[raiz] = Cinza;
        while (!pilha.isEmpty()) {
            auto &[produto, proximo] = pilha.back();
            const QList<InsumoArvorePlano> &insumos = arvores.constFind(produto)->insumos;
            if (proximo == insumos.size()) {
                // `produto` refers into the top entry, so it must be used before that entry is
                // removed.
                cor[produto] = Preto;
                pilha.removeLast();
                continue;
            }
            const int filho = insumos[proximo++].produto;
            if (!arvores.contains(filho))
                continue;
            const char c = cor.value(filho, Branco);
            // Only the part of the path from the repeated product on belongs to the cycle: with 10
            // → 20 → 30 → 20 the result is 20, 30, 20.
            if (c == Cinza) {
                QList<int> ciclo;
                bool dentro = false;
                for (const auto &[p, _] : pilha) {
                    dentro = dentro || p == filho;
                    if (dentro)
                        ciclo << p;
                }
                ciclo << filho;
                return ciclo;
            }
            if (c == Branco) {
                cor[filho] = Cinza;
                pilha.append({filho, 0});
            }
        }
    }
    return {};
}

namespace {

// Must be asked before item(), which divides by the share left after the loss.
std::optional<FalhaPlanoProducao> perdaTotal(int produto, double perda)
{
    if (perda < 100.0)
        return std::nullopt;
    return FalhaPlanoProducao{FalhaPlanoProducao::Tipo::PerdaTotal, {produto}};
}

} // namespace

// On a failure the items computed so far stay in the result, so callers must look at `falha`
// first.
ResultadoPlanoProducao CalculaPlanoProducao(const EntradaPlanoProducao &e)
{
    ResultadoPlanoProducao r;
    QSet<int> acabados;
    for (const VendaPlano &v : e.vendas) {
        const ArvorePlano a = e.arvores.value(v.produto);
        if ((r.falha = perdaTotal(v.produto, a.perda)))
            return r;
        r.itens << item(e, v.produto, v.unid, v.qtd, a.perda, estoqueDe(e, e.filial, v.produto),
                        false, false);
        acabados << v.produto;
    }
    QList<int> produzidos;
    for (const ItemPlanoProducao &i : std::as_const(r.itens))
        if (i.qtdProducao > 0)
            produzidos << i.produto;
    // Only products with something to make are starting points. Below them the walk ignores stock,
    // so a circular tree is refused even where stock would cover the need.
    if (QList<int> ciclo = CicloArvoresPlano(e.arvores, produzidos); !ciclo.isEmpty()) {
        r.falha = FalhaPlanoProducao{FalhaPlanoProducao::Tipo::Ciclo, ciclo};
        return r;
    }

    QHash<int, Necessidade> lista;
    QHash<int, qsizetype> semiacabado; // product → its semi-finished item
    QList<qsizetype> varrer;
    for (qsizetype i = 0; i < r.itens.size(); ++i)
        varrer << i;
    // Acyclic, so each pass goes one level deeper and the passes end.
    while (true) {
        QList<int> tocados;
        QSet<int> vistos;
        // `pai` refers into r.itens, so items are added or replaced only after this loop.
        for (qsizetype idx : std::as_const(varrer)) {
            const ItemPlanoProducao &pai = r.itens[idx];
            const auto arvore = e.arvores.constFind(pai.produto);
            if (pai.qtdProducao <= 0 || arvore == e.arvores.cend())
                continue;
            for (const InsumoArvorePlano &ins : arvore->insumos) {
                if (!e.arvores.contains(ins.produto))
                    continue; // raw material
                auto n = lista.find(ins.produto);
                if (n == lista.end())
                    n = lista.insert(
                        ins.produto,
                        {0, ins.unid, ins.perda, estoqueDe(e, arvore->filial, ins.produto), false});
                // Making 50 of a tree with base 10 that takes 2 of the input adds 50 / 10 * 2 =
                // 10.
                n->qtd += pai.qtdProducao / baseDe(*arvore) * ins.qtd;
                n->adicionado = false;
                if (!vistos.contains(ins.produto)) {
                    vistos << ins.produto;
                    tocados << ins.produto;
                }
            }
        }
        if (tocados.isEmpty())
            break;
        varrer.clear();
        for (int produto : std::as_const(tocados)) {
            Necessidade &n = lista[produto];
            if ((r.falha = perdaTotal(produto, n.perda)))
                return r;
            ItemPlanoProducao novo = item(e, produto, n.unid, n.qtd, n.perda, n.estoque, true,
                                          acabados.contains(produto));
            n.adicionado = true;
            const auto antigo = semiacabado.constFind(produto);
            qsizetype idx = antigo == semiacabado.cend() ? r.itens.size() : *antigo;
            if (idx == r.itens.size())
                r.itens << novo;
            else
                r.itens[idx] = novo;
            semiacabado[produto] = idx;
            varrer << idx;
        }
    }
    return r;
}

} // namespace tarvo::production
