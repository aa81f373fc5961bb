#pragma once

// The company register (TEMPRESA): the companies of the database, the top key of every business
// row. Only the administrator alters or deletes a company, and a company that still has users
// or branches is not deleted.

#include "admin/cadastro_usuario.h"

#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::admin {

struct CadastroEmpresa {
    std::optional<int> codEmp; // empty: a new company, numbered at the save
    QString razaoSocial;
    QString fantasia;
    QString endereco;
    QString numero;
    QString complemento;
    QString cep;
    QString bairro;
    QString cidade;
    QString uf;
    QString telefones;
    QString celular;
    QString fax;
    QString email;
    QString site;
    QString obs;
    QString caminhoImagemLogo;
};

// The register's right: the main tree's "Empresa" row, the key its window and rules check.
app::MenuRoutine DireitoCadastroEmpresas();

// The stored company; nullopt when there is none of that code.
std::optional<CadastroEmpresa> LeCadastroEmpresa(db::Database &db, int codEmp);

// The first refusal the record alone shows, or empty: the required fields ("Razão Social deve
// ser preenchido(a) !"…), then the columns' widths.
QString RecusaCadastroEmpresa(const CadastroEmpresa &empresa);

// Saves the company and returns its code: a new one needs the company routine's insert right
// in the current company, an altered one the administrator right there and gets its audit row
// in the same transaction. Throws tarvo::Error with the refusal.
int GravaEmpresa(db::Database &db, const CadastroEmpresa &empresa, int empresaAtual,
                 const AutorCadastro &autor);

// Deletes the company with its audit row: the administrator right, and no user or branch of
// the company left. Throws tarvo::Error with the refusal.
void ExcluiEmpresa(db::Database &db, int codEmp, int empresaAtual, const AutorCadastro &autor);

// The address of the CEP (postal-code service) into the record: street, district, state and
// the name of the current company's city of that code, or no city. False, after the service's
// message, when it gave no address; nothing changes then.
bool PreencheEnderecoPorCEP(db::Database &db, int empresaAtual, CadastroEmpresa &empresa);

// Leaving the CEP field: a new company's CEP is always looked up; an altered company's only
// when it differs from the stored one (`cepGravado`), and then its number, which belonged to
// the old address, is cleared. Returns whether the address was filled.
bool SaidaCEPEmpresa(db::Database &db, int empresaAtual, bool inserindo, const QString &cepGravado,
                     CadastroEmpresa &empresa);

// The CEP as stored: its digits only.
QString CEPSemMascara(const QString &cep);

// The address of a CEP for a register's record: street, district, state, and the current
// company's city of that name in that state, as its TCIDADES code (0 when there is none) and
// its description.
struct EnderecoCEP {
    QString endereco;
    QString bairro;
    QString uf;
    int codCidade = 0;
    QString cidade;
};
// The address from the postal-code service; nothing, after the service's message, when it
// gave no address.
std::optional<EnderecoCEP> EnderecoDoCEP(db::Database &db, int empresaAtual, const QString &cep);

} // namespace tarvo::admin
