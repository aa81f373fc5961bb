#pragma once

// The suppliers register (TFORNECEDOR) of the current company, with the supplier's sales
// contacts (TFORNECEDOR_CONTATO) and its relationship posts (TFORNECEDOR_RELACIONAMENTO): the
// supplier, its contacts and its posts are written in one transaction with the audit row.

#include "admin/cadastro_usuario.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::admin {

app::MenuRoutine DireitoCadastroFornecedores();
// Writing posts about a supplier.
app::MenuRoutine DireitoPostsFornecedor();

struct ContatoFornecedor {
    std::optional<int> codContato; // empty: a new contact
    QString nome;
    QString fone;
    QString email;
    int cpg = 0; // 0: no payment term chosen
};

struct CadastroFornecedor {
    std::optional<int> codForn; // empty: a new supplier, numbered at the save
    QString razaoSocial;
    QString fantasia;
    QString cnpj;
    QString ie;
    QString endereco;
    QString numero;
    QString complemento;
    QString bairro;
    int cidade = 0;
    QString uf;
    QString cep;
    QString telefones;
    QString fax;
    QString vendedor;
    QString email;
    QString site;
    int cpg = 0;
    QString obs;
    QString ativo = QStringLiteral("S");
    QString idTipoEtiqRecebCodebar = QStringLiteral("0");
    std::optional<int> periodicidadeCompras;
    std::optional<int> periodicidadeParImpar;
    std::optional<int> periodicidadeSemana;
    std::optional<int> qtdDiasEstMin;
    std::optional<int> qtdDiasEstMax;
    std::optional<int> codCliAux;
    QString codIntctb;
    QString contribuinteIcms = QStringLiteral("S");
    QString idEstrangeiro;
    std::optional<int> contaResultadoRed;
    std::optional<int> rateioCusto;
    // The user said "Sim" to an invalid state registration for this save.
    bool ieInvalidaAceita = false;
    // Every contact the supplier keeps after the save; stored ones left out are removed.
    QList<ContatoFornecedor> contatos;
    // Posts written during this edit, oldest first.
    QStringList novosPosts;
};

// What stops a save: the message with its kind, the page ("Fornecedor", "Comercial") and the
// field to focus. `perguntaIE`: the only fault is an invalid state registration, which the
// user may accept ("Inscrição estadual inválida! Deseja continuar?").
struct RecusaCadastroFornecedor {
    QString mensagem;
    QString tipo = QStringLiteral("I");
    QString pagina = QStringLiteral("Fornecedor");
    QString campo;
    bool perguntaIE = false;
    bool recusado() const { return !mensagem.isEmpty(); }
};

// The checks of the save in the register's order; empty when it may go on.
RecusaCadastroFornecedor ValidaFornecedorCadastro(const CadastroFornecedor &f);
// The state registration of a legal entity checked for its state (a person's RG, or no state
// yet, passes).
bool InscricaoFornecedorValida(const CadastroFornecedor &f);
// The days of stock: the maximum 0 (none) or at least the minimum, else "Estoque máximo deve
// ser maior que estoque mínimo!"; empty when they pass.
QString ValidaEstoqueDias(std::optional<int> minimo, std::optional<int> maximo);
// The contact's own checks ("Informe o Nome do Vendedor." …); empty when it may be kept.
QString ValidaContatoFornecedor(const ContatoFornecedor &c);

// The warning of another supplier of the company with the same document, or empty. The
// document "00000000000000" is never looked for. It never stops a save.
QString AvisoDocumentoDuplicado(db::Database &db, int empresa, const CadastroFornecedor &f);

// Saves supplier, contacts and posts in one transaction with the audit row (alteration) and
// returns the supplier's code. Deactivating an active supplier stamps the user and server
// time. Throws tarvo::Error with the first refusal; nothing is written then.
int GravaFornecedorCadastro(db::Database &db, const CadastroFornecedor &f, int empresa,
                            const AutorCadastro &autor);

// Deletes the company's supplier with its contacts and posts, and its audit row.
void ExcluiFornecedorCadastro(db::Database &db, int empresa, int codForn,
                              const AutorCadastro &autor);

// The stored supplier with its contacts; nullopt when there is none.
std::optional<CadastroFornecedor> LeCadastroFornecedor(db::Database &db, int empresa,
                                                       int codForn);

// The posts as the read-only view shows them, newest first: "Criado por <nome> - ERP em
// dd/MM/yyyy HH:mm\r<texto>", separated by "\r".
QString TextoPostsFornecedor(db::Database &db, int empresa, int codForn);

// The reduced code of the company's first result account whose reduced code begins with the
// typed digits (the first by account with none); nullopt when none does.
std::optional<int> PesquisaContaReduzida(db::Database &db, int empresa, const QString &digitos);

// The company's analytic result accounts by account, for the result-account lookups.
struct ContaResultadoFornecedor {
    int codReduzido = 0;
    QString codConta;
    QString descricao;
};
QList<ContaResultadoFornecedor> ContasResultadoAnaliticas(db::Database &db, int empresa);

// The catalogue row of the posts right, kept at every start.
void SemeiaDireitoPostsFornecedor(db::Database &db);

} // namespace tarvo::admin
