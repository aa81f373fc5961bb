#pragma once

// The product side registers: goods groups, brands, classes, units, makers, product types,
// scale sectors, stock sectors, SIF/SISP classes and packagings. They share one search, one
// code scheme, one delete rule, one rights scheme and one audit trail; what sets them apart
// (table, key, rights item, product column, required fields, defaults) is the table behind
// cadastroInfo. Their windows (catalogue/ui/frm_side_registers.h) call these rules.
//
// Lists show and search the current company's rows only. Codes run over the whole table: the
// next code is the largest of every company plus one, reserved inside the saving transaction
// (ProximoCodigo), so codes never repeat across companies. The stock windows of types,
// packagings and sectors number the same tables per company (stock/side_registers.h), under
// the same lock of the code column. A row still named by a product of
// any company cannot be deleted. Altering and deleting write audit records.

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::catalogue {

class Tdm_est2;

enum class Cadastro {
    Mercadoria,
    Marcas,
    Classes,
    Unidades,
    Fabricantes,
    Tipos,
    SetorBalanca,
    SetEstoque,
    ClassificacaoSIF,
    Embalagem,
};

struct CadastroInfo {
    Cadastro cadastro;
    QString classe;             // TfrmMarcas
    QString unidade;            // UF_frmMarcas, the routine named in the audit trail
    QString titulo;             // ":: Marcas ::"
    QString tabela;             // CE_MARCAS
    QString chave;              // COD_MARCAS
    bool chaveDigitada = false; // the user types the code (units)
    int item = 0;               // rights item of menu 1 of "Estoques"
    // CE_PRODUTOS columns that name the code, looked at in order; empty: deletes unchecked.
    QStringList colunasProduto;
    QString mensagemEmUso;
    // Fields validated on save, with the labels of their messages.
    QStringList camposObrigatorios;
    QStringList rotulosObrigatorios;
    // Values of a new row.
    QList<QPair<QString, QVariant>> padroes;
};

const CadastroInfo &cadastroInfo(Cadastro cadastro);
// Every register of the family, packaging included.
QList<Cadastro> cadastros();

QString sistemaCadastros(); // "Estoques"
int menuCadastros();        // 1

// The register's dataset of the catalogue data module.
db::Dataset &datasetCadastro(Tdm_est2 &dm, Cadastro cadastro);

// What a refused save or delete shows: the message, its kind ("I" or "E") and the field whose
// control takes the focus (may be empty).
struct Recusa {
    QString mensagem;
    QString tipo = QStringLiteral("I");
    QString campo;
    bool aceita() const { return mensagem.isEmpty(); }
};

// --- Search. The option's column (key, DESCRICAO or SETOR_ABREV) equals the text, or with
// semelhanca contains it, case and accents aside; the current company's rows only.
enum class OpcaoPesquisa { Codigo, Descricao, Abreviacao };
void PesquisaCadastro(db::Dataset &rows, Cadastro cadastro, OpcaoPesquisa opcao, bool semelhanca,
                      const QString &texto, int company);
// Every row of the company ("Todos os registros"): the key order, or for the SIF/SISP classes
// the option's column.
void AbreTodosCadastro(db::Dataset &rows, Cadastro cadastro, int company,
                       OpcaoPesquisa opcao = OpcaoPesquisa::Codigo);

// A new row (already appended): the company and the register's defaults.
void NovoRegistroCadastro(db::Dataset &rows, Cadastro cadastro, int company);

// The register's checks that come before the code (units, scale and stock sectors) and after
// it (makers, packagings), the code of a new row, the class percentage and the SIF stamps, in
// the register's order; the first refusal stops. Runs inside the caller's transaction, so the
// code reserved for a refused save is given back while the row keeps it.
Recusa PreparaGravacao(db::Dataset &rows, Cadastro cadastro, const QString &apelidoUsuario);

// The required fields of the register: "<label> deve ser preenchido(a) !"; then every text
// within its column, a longer one refused with the field named, never cut.
Recusa CamposObrigatorios(const db::Dataset &rows, Cadastro cadastro);

// The row being inserted or altered, from the register's checks to the post and (when
// altering) the audit record, in one transaction. The user must hold the insert or alter
// right. A refusal leaves the row as it was being edited; database errors reach the caller.
Recusa SalvaCadastro(db::Dataset &rows, Cadastro cadastro, int company, int user,
                     const QString &nomeUsuario, const QString &apelidoUsuario);

// Whether a product of any company names the code in the register's product columns.
bool CadastroEmUso(db::Database &db, Cadastro cadastro, const QVariant &codigo);
// The in-use refusal of the current row; accepted when it is free.
Recusa VerificaExclusao(db::Dataset &rows, Cadastro cadastro);

// Deletes the current row after the in-use check, with its audit record, in one transaction;
// the user must hold the delete right.
Recusa ExcluiCadastro(db::Dataset &rows, Cadastro cadastro, int company, int user,
                      const QString &nomeUsuario);

// Audit records: "SALVAR" with the changed fields' old values and the new image, "EXCLUIR"
// with the deleted row's image, at the server's date and time.
struct ImagensRegistro {
    QString anterior; // "OV"
    QString atual;    // "VA"
};
ImagensRegistro imagensAlteracao(const db::Dataset &rows);
void GravaAuditoriaCadastro(db::Database &db, Cadastro cadastro, const QString &nomeUsuario,
                            const QString &acao, const ImagensRegistro &imagens);

// --- Units.
// "Já existe uma unidade cadastrada com o código <code>!" when any company has the code.
Recusa VerificaUnidadeDuplicada(db::Database &db, const QString &codigoDigitado);
// Both container flags "S": the message of the rule (empty when allowed).
QString mensagemVasilhamesSimultaneos(const QString &exigeVasilhame, const QString &vasilhame);
// Whether the stored unit is a container unit whose products are the container of products of
// the company: then "Vasilhame:" cannot go back to "Não".
bool VasilhameEmUso(db::Database &db, int company, const QString &unidade);
QString mensagemVasilhameEmUso();

// --- The older registers: classes, brands, units and makers kept on the stock data module's
// client datasets, whose posts and deletes reach the table at once. Their codes are numbered
// per company; a description repeated exactly (blanks included) in the company is refused.
// Rights are those of the routine captions "Classes", "Marcas", "Unidades", "Fabricantes" and,
// for the older goods groups (TF_grupos), "Mercadoria".
QString rotinaCadastroAntigo(Cadastro cadastro);
// The company's largest code plus one (1 when it has none, or none above 0), reserved inside
// the caller's transaction.
int ProximoCodigoEmpresa(db::Database &db, Cadastro cadastro, int company);
bool DescricaoCadastrada(db::Database &db, Cadastro cadastro, int company,
                         const QString &descricao);
// "Classe já cadastrada!", "Marca já cadastrada!", "Unidade já cadastrada!", "Fabricante já
// cadastrado!", "Grupo já cadastrado!".
QString mensagemCadastroExistente(Cadastro cadastro);
// Posts the row being inserted or altered in one transaction: a new row of a description the
// company has already is refused (the row stays being inserted); otherwise it gets the
// company's next code (units keep the typed one; their container flags default to 'N') and the
// description. The user must hold the routine's right.
Recusa SalvaCadastroAntigo(db::Dataset &rows, Cadastro cadastro, int company, int user,
                           const QString &descricao);
// Deletes the current row after the in-use check of the newer registers.
Recusa ExcluiCadastroAntigo(db::Dataset &rows, Cadastro cadastro, int company, int user);

} // namespace tarvo::catalogue
