#pragma once

// The accountants of the company (NF_DADOS_CONTABILISTA): record 0100 of the SPED files and the
// folders they are written to. The checks of the register window and its writes.

#include <QList>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::taxbooks::efd {

struct DadosContabilista {
    int empresa = 0;
    QString crc, nome, cpf, cnpj, endereco, numero, complemento, bairro;
    int codCid = 0;
    QString cep, telefone, fax, email, pathArquivo, pathArquivoSpedFiscal;
};

// Empty when valid (an empty CNPJ is), else "CNPJ inválido". Punctuation is removed first.
QString ValidaCNPJContabilidade(const QString &texto);
// Empty when valid or empty, else "CPF inválido".
QString ValidaCPFContabilista(const QString &texto);
// The name of another accountant of the company with the same CPF and another CRC; empty when
// none or when the CPF is "00000000000".
QString VerificaCPFDuplicado(db::Database &db, int empresa, const QString &cpf, const QString &crc);
QString perguntaCPFDuplicado(const QString &outro);

struct RecusaContabilista {
    QString mensagem;
    QString tipo;  // "E" or "I"
    QString campo; // the control's field: CPF, CNPJ, PATH_ARQUIVO …
};
// The save's checks in order, the first failure returned: CPF, CNPJ, the two folders, then the
// required Nome, CRC and CPF. The duplicate question is the window's, after these.
std::optional<RecusaContabilista> ValidaDadosContabilista(const DadosContabilista &d);

// The current company's accountants by name.
QList<DadosContabilista> listaContabilistas(db::Database &db, int empresa);
// Inserts the row, or updates the one keyed by `crcAnterior` (empty: a new row).
void GravaContabilista(db::Database &db, const DadosContabilista &d, const QString &crcAnterior);
void ExcluiContabilista(db::Database &db, int empresa, const QString &crc);

} // namespace tarvo::taxbooks::efd
