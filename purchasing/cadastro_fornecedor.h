#pragma once

// The rules of the suppliers register (TFORNECEDOR): the person kind from the document, the
// CPF/CNPJ check, the warning of a supplier of the company with the same CNPJ, the required
// data, the save and the printed list.
//
// A new supplier's code is the highest of the whole table plus one (every company's), reserved
// inside the save's transaction so two workstations never take the same one. A wrong CPF or
// CNPJ is refused by the save too, not only when the field is left.

#include "framework/report/page_model.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

namespace tarvo::db {
class Database;
}

namespace tarvo::purchasing {

// One supplier as the register edits it. `cidade` and `cpg` are 0 when none is chosen.
struct Fornecedor {
    int empresa = 0;
    int codigo = 0; // 0 on a new supplier: given by the save
    QString pessoa; // "J" or "F"
    QString razaoSocial;
    QString fantasia;
    QString cnpj; // digits only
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
    QString dtCadastro;
    QString dtAlteracao;
    QString obs;
};

enum class CampoFornecedor {
    Nenhum,
    RazaoSocial,
    Fantasia,
    Cnpj,
    Ie,
    Endereco,
    Cidade,
    Cpg
};

// A refused save: the message (kind "I", or "E" for a wrong document), the page ("Fornecedor"
// or "Comercial") and the control to focus. Empty message: accepted.
struct RecusaFornecedor {
    QString mensagem;
    QString tipo = QStringLiteral("I");
    QString pagina = QStringLiteral("Fornecedor");
    CampoFornecedor campo = CampoFornecedor::Nenhum;

    bool recusado() const { return !mensagem.isEmpty(); }
};

// "F" for a document shorter than 12 characters, else "J".
QString DefinirTipoPessoa(const QString &documento);
// Whether the document is checked as a CNPJ (more than 11 characters) rather than a CPF.
bool documentoEhCnpj(const QString &documento);
// The edit mask of the document: CNPJ for more than 11 characters, else CPF.
QString mascaraDocumento(const QString &documento);
// Empty when the document's check digits are right (or it is empty), else "CNPJ invalido" or
// "CPF invalido".
QString ConfereDocumento(const QString &documento);

// The warning of another supplier of the company with the same CNPJ, or empty. The document
// "00000000000000" is never reported. The warning never blocks a save.
QString AvisoMesmoCnpj(db::Database &db, int empresa, int codigo, const QString &cnpj);

// The required data in the register's order, then the document's check digits.
RecusaFornecedor ConsistirDadosForn(const Fornecedor &f);

// The dates the register writes: on a new supplier both "dd/MM/yy"; on an alteration the
// alteration date "dd/MM/yyyy".
QString dataCadastroFornecedor(const QDate &dia);
QString dataAlteracaoFornecedor(const QDate &dia);

// Checks and writes the supplier in one transaction (joining an open one). A new one gets the
// next code of the whole table, reserved; `f.codigo` is set on success. The person kind is set
// from the document, the texts are stored trimmed.
RecusaFornecedor SalvaFornecedor(db::Database &db, Fornecedor &f, bool inserindo);

// Deletes the company's supplier.
void ExcluiFornecedor(db::Database &db, int empresa, int codigo);

// One line of the printed list.
struct LinhaListaFornecedor {
    QString razaoSocial;
    QString endereco;
    QString numero;
    QString telefones;
};

// "Relação de Fornecedores": headings, one line per supplier 5 mm apart, a new page when the
// next line does not fit, and "Total de Registros " with the number printed. Millimetres, A4.
report::Document ImprimeListaFornecedores(const QList<LinhaListaFornecedor> &linhas);

} // namespace tarvo::purchasing
