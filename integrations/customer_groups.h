#pragma once

// The retail networks (TREDES) and economic groups (TGRUPO_ECONOMICO) registers' reads and
// writes. Every read and write is limited to one company; codes run over the whole table,
// reserved inside the save's transaction. Each write checks the user's right again ("Principal",
// menu 1: item 13 networks, item 14 groups) and runs in one transaction. A refusal raises
// tarvo::Error with the text to show.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace tarvo::db {
class Database;
}

namespace tarvo::integrations {

inline constexpr int kItemRedes = 13;
inline constexpr int kItemGruposEconomicos = 14;

// Who writes: the user's code (rights) and name (the stamps).
struct Operador {
    int codigo = 0;
    QString nome;
};

struct CadastroDescricao {
    int codigo = 0;    // 0: a new row
    QString descricao; // required, up to 100, kept in upper case
};

// The list queries: the option's column equal to the text or, "Por Semelhança", containing it;
// "Todos os registros" drops the filter and the order.
enum class OpcaoPesquisa { Codigo, Descricao };
struct Consulta {
    QString sql;
    QVariantList params;
};
Consulta PesquisaRedes(int empresa, OpcaoPesquisa opcao, const QString &texto, bool semelhanca,
                       bool todos);
Consulta PesquisaGruposEconomicos(int empresa, OpcaoPesquisa opcao, const QString &texto,
                                  bool semelhanca, bool todos);

// ---- Retail networks ----

// Saves the company's network and returns its code. An empty description: "Informe a
// descrição!".
int GravaRede(db::Database &db, int empresa, const Operador &op, const CadastroDescricao &r);

// What ties a network, read before any question: freight tables (their DESCRICAO), the
// customers of its price negotiation and the customers pointing to it ("código - fantasia").
struct VinculosRede {
    QStringList tabelasFrete;
    QStringList clientesNegociacao;
    QStringList clientes;
};
VinculosRede LeVinculosRede(db::Database &db, int empresa, int rede);
// The refusal for freight tables, and the question listing both link kinds (empty when none).
QString MensagemTabelasFrete(const QStringList &tabelas);
QString PerguntaVinculosRede(const VinculosRede &v);

// Removes the network's links of one kind: 0 the customers of its price negotiation, 1 the
// customers' REDE (set to null).
void SP_ERP_EXCLUI_VINCULO_REDE(db::Database &db, int PCOD_EMP, int PCOD_REDE, int PTIPO_EXCL);

// Deletes the network with both link kinds in one transaction; a freight table pointing to it
// (read again inside) refuses with MensagemTabelasFrete and nothing changes.
void ExcluiRede(db::Database &db, int empresa, const Operador &op, int rede);

// ---- Economic groups ----

int GravaGrupoEconomico(db::Database &db, int empresa, const Operador &op,
                        const CadastroDescricao &g);

// The group's customers as "código - fantasia", by code, and the deletion's question (empty
// when none is linked).
QStringList ClientesDoGrupoEconomico(db::Database &db, int empresa, int grupo);
QString PerguntaExclusaoGrupo(const QStringList &clientes);

// Clears GRUPO_ECONOMICO of the group's customers in the company.
void SP_ERP_EXCLUI_VINCULO_GRUPO_ECONOMICO(db::Database &db, int PCOD_EMP, int PCOD_GRUPO);
// Deletes the group, its links first, in one transaction.
void ExcluiGrupoEconomico(db::Database &db, int empresa, const Operador &op, int grupo);

// The customers without a group, searched by trade name, corporate name or CNPJ, and the
// group's customers (COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA, CNPJ[, GRUPO_ECONOMICO]) by code.
enum class OpcaoCliente { NomeFantasia, RazaoSocial, Cnpj };
Consulta ClientesSemGrupo(int empresa, OpcaoCliente opcao, const QString &texto, bool semelhanca,
                          bool todos);
Consulta ClientesComGrupo(int empresa, int grupo);

// Links the listed customers in one statement; a customer another user linked meanwhile keeps
// his group. Returns how many were linked.
int VinculaClientesGrupo(db::Database &db, int empresa, const Operador &op, int grupo,
                         const QList<int> &clientes);
// Unlinks the listed customers of the group in one statement; returns how many.
int DesvinculaClientesGrupo(db::Database &db, int empresa, const Operador &op, int grupo,
                            const QList<int> &clientes);

} // namespace tarvo::integrations
