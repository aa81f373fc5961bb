#pragma once

// The branches register (TDIVISAO): a branch with its per-state tax-substitution registrations
// (TDIVISAO_FISCAL), saved together. Branch codes are the company's own, from 1: code 0 is the
// "all branches" choice of the reports. Each company has at most one default head office.

#include "admin/cadastro_usuario.h"
#include "framework/app/conexao_filial.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::admin {

struct DadoFiscalUF {
    QString uf;
    QString ieSt;
};

// A branch as "Novo" starts it.
struct CadastroFilial {
    std::optional<int> codDiv; // empty: a new branch, numbered at the save
    QString razaoSocial;
    QString nomeFantasia;
    QString matriz;       // "S" / "N", must be chosen
    QString matrizPadrao; // "S" / "N", must be chosen
    QString uf;
    QString codCidIbge; // 7 digits
    QString cnpj;
    QString ie;
    QString cep; // digits only
    QString endereco;
    QString numero;
    QString complemento;
    QString bairro;
    QString cidade;
    QString telefones;
    QString celular;
    QString fax;
    QString email;
    QString site;
    QString obs;
    QString inscricaoMunicipal;
    QString contador; // the accountant's e-mail
    std::optional<int> crt; // 1, 2 or 3
    QString regimeTribIssqn = QStringLiteral("6");
    QString indRatIssqn = QStringLiteral("1");
    QString contribuinteIcms = QStringLiteral("S");
    QString ieSt;
    QString ufSt;
    QString habPisCofinsPorFilial = QStringLiteral("N");
    std::optional<double> aliqPis;
    std::optional<double> aliqCofins;
    int tipoDataFiscal = 0;
    QString validaExpIndireta = QStringLiteral("S");
    QString franquia = QStringLiteral("N");
    int tipoEstoqueSped = 0;
    std::optional<int> filialMestreEstoqueSped;
    std::optional<int> cliFornEstoqueSped; // a customer for type 1, a supplier for type 2
    std::optional<int> codCfo;             // the default CFOP, a TCFO row of the company
    QString virtualFilial;                 // "S" / "N"
    // The codes in the manufacturer's system (integration page).
    QString codCliSap;
    QString codVendSap;
    QString ftpSincron;
    QString codLstprcReposicao;
    QString codTipoOp;
    QString codCanal;
    QString codPagto;
    QString codFormaPagto;
    QString frete;
    QString codEndSap;
    std::optional<double> indiceFinCpgSap;
    QString regApuracaoSap;
    QString codCentroDistribForn;
    QList<DadoFiscalUF> dadosPorUF;
    // The own-database connection as typed; nothing: left as stored. An empty password keeps
    // the stored one, since the window never loads it.
    std::optional<app::ValoresConexaoFilial> conexao;
};

// The main tree's "Filial" row.
app::MenuRoutine DireitoCadastroFiliais();

std::optional<CadastroFilial> LeCadastroFilial(db::Database &db, int empresa, int codDiv);

// Saves the branch of the company with its per-state rows (replacing the stored ones) and its
// audit row (on alteration) in one transaction; returns its COD_DIV. Refusals in the window's
// order, from the IBGE code to the SPED master branch; a second default head office of the
// company names the first. Throws tarvo::Error with the refusal.
int GravaFilial(db::Database &db, const CadastroFilial &filial, int empresa,
                const AutorCadastro &autor);

// Deletes the branch with its per-state rows and its audit row.
void ExcluiFilial(db::Database &db, int empresa, int codDiv, const AutorCadastro &autor);

// "Validar": opens a separate connection to the branch's database from the values typed. An
// empty password takes the stored one of branch `codDiv` (the edit never shows it). A SQLite
// file that does not exist is a failure, not a new database. Returns the message to show.
struct ResultadoTesteConexao {
    bool ok = false;
    QString mensagem;
};
ResultadoTesteConexao TestaConexaoFilial(db::Database &db, int empresa,
                                         std::optional<int> codDiv,
                                         const app::ValoresConexaoFilial &valores);

// Leaving the CPF/CNPJ field: more than 11 characters are checked as a CNPJ, others as a CPF.
// Empty message when valid or empty; otherwise the message with its kind ("E" for a wrong
// check digit, "I" for a text no check can read).
struct ConferenciaDocumentoFilial {
    QString mensagem;
    QString tipo;
};
ConferenciaDocumentoFilial ConfereDocumentoFilial(const QString &documento);

// The warning when another branch of the company has the same CNPJ; empty when none, and
// never for "00000000000000". Only a warning: the branch may still be saved.
QString AvisoCnpjDuplicadoFilial(db::Database &db, int empresa, std::optional<int> codDiv,
                                 const QString &cnpj);

// The IBGE code of the company's city whose name is exactly the one typed; empty when none.
QString CodigoIbgeDaCidade(db::Database &db, int empresa, const QString &cidade);

// The display of the document and the state registration once left: a CNPJ of 14 digits as
// "00.000.000/0000-00", a CPF of 11 as "000.000.000-00", an IE of 12 digits as
// "000.000.000.000"; any other text as it stands. The stored values stay as typed.
QString DocumentoFilialComMascara(const QString &documento);
QString IEFilialComMascara(const QString &ie);

// A party of the company's registers (the SPED stock's third party, a seller's commission
// payees): its customers (type 1, by trade name) or suppliers (type 2, by trade name) whose
// name contains the text typed.
struct ClienteOuFornecedor {
    int codigo = 0;
    QString nome;
};
QList<ClienteOuFornecedor> PesquisaClienteOuFornecedor(db::Database &db, int empresa, int tipo,
                                                       const QString &texto);
// The trade name of the party `codigo` of that type; nothing when there is none.
std::optional<QString> NomeClienteOuFornecedor(db::Database &db, int empresa, int tipo,
                                               int codigo);

// The company's CFOP register for the default CFOP, as "5102 - VENDA".
struct CfopFilial {
    int codCfo = 0;
    QString texto;
};
QList<CfopFilial> CfopsDaFilial(db::Database &db, int empresa);

// The integration page's choices of the company: movement types, distribution channels,
// payment terms and payment forms, each as (code, text). A failing one leaves `erro` with its
// message and the ones after it unread.
struct OpcaoIntegracao {
    QString codigo;
    QString texto;
};
struct TabelasIntegracaoFilial {
    QList<OpcaoIntegracao> tiposMovimento;
    QList<OpcaoIntegracao> canais;
    QList<OpcaoIntegracao> condicoes;
    QList<OpcaoIntegracao> formas;
    QString erro;
};
TabelasIntegracaoFilial AbreTabelasIntegracao(db::Database &db, int empresa);

// The company's price lists for the replenishment orders, as (code, "code - description").
QList<OpcaoIntegracao> ListasPrecoDaFilial(db::Database &db, int empresa);

} // namespace tarvo::admin
