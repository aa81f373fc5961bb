#pragma once

// The production plan's netting and explosion over rows already read: no database here, so the
// whole build is one call over the batches the plan read (see plano_producao.h).

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace tarvo::production {

// One input line of a product's tree.
struct InsumoArvorePlano {
    int produto = 0;
    QString unid;
    double qtd = 0;
    double perda = 0; // %
};

// A product's tree: the base quantity its inputs make, its loss and the branch it belongs to.
struct ArvorePlano {
    int filial = 0;
    double qtdBase = 0;
    double perda = 0; // %
    QList<InsumoArvorePlano> insumos;
};

// A sales plan item whose product has a tree.
struct VendaPlano {
    int produto = 0;
    QString unid;
    double qtd = 0;
};

// Stock of a product in a branch.
inline quint64 ChaveEstoquePlano(int filial, int produto)
{
    return (quint64(quint32(filial)) << 32) | quint32(produto);
}

struct EntradaPlanoProducao {
    int filial = 0;                   // the plan's branch
    bool pedidosEmpenhados = false;   // PED_VDA_N_FAT 'S'
    bool comprasNaoRecebidas = false; // PED_COMP_N_RECEB 'S'
    QList<VendaPlano> vendas;
    QHash<int, ArvorePlano> arvores; // by master product
    QHash<quint64, double> estoque;  // ChaveEstoquePlano → ESTOQUE
    QHash<int, double> compras;      // open purchase items of the company, by product
    QHash<int, double> empenhados;   // committed sales items of the branch, by product
};

// One row of PCP_PLANO_PRODUCAO_ITENS as the build makes it.
struct ItemPlanoProducao {
    int produto = 0;
    QString unid;
    bool intermediario = false; // 'S' semi-finished
    double qtdPlanoVendas = 0;
    double qtdEstAcabados = 0;
    double qtdCompNReceb = 0;
    double qtdPedEmp = 0;
    double qtdDisp = 0;
    double qtdProducao = 0;
    double qtdProducaoOriginal = 0;
    double qtdPerda = 0;
};

// Why a build stopped: a formula leading back to itself (the products of the cycle, first and
// last the same) or a loss of 100 % or more (the product).
struct FalhaPlanoProducao {
    enum class Tipo { Ciclo, PerdaTotal } tipo = Tipo::Ciclo;
    QList<int> produtos;
};

// The products of a cycle through trees reachable from `inicio`, first and last the same;
// empty when there is none.
QList<int> CicloArvoresPlano(const QHash<int, ArvorePlano> &arvores, const QList<int> &inicio);

struct ResultadoPlanoProducao {
    QList<ItemPlanoProducao> itens; // finished first, then semi-finished as the passes add them
    std::optional<FalhaPlanoProducao> falha; // set: the items built before the stop
};

// Nets each sales quantity against stock, purchases and commitments, grosses it up by the loss
// and explodes what is to be produced through the trees, pass after pass, until a pass adds
// nothing.
ResultadoPlanoProducao CalculaPlanoProducao(const EntradaPlanoProducao &entrada);

} // namespace tarvo::production
