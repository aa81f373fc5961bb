#pragma once

// The receivable document types (CR_TIPODOCTO) that titles, instalments, receipts and delivery
// loads name: the register's checks, its save and its delete, shared by the register window and
// the demo company.

#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::receivables {

struct TipoDocto {
    QString codigo;    // COD_TIP, four characters, upper case
    QString descricao; // DESCRICAO, upper case
    bool destacaIntegracaoContabil = false;
};

// The field a refusal points at.
enum class CampoTipoDocto { Nenhum, Tipo, Descricao };

struct RecusaTipoDocto {
    QString mensagem;
    CampoTipoDocto campo = CampoTipoDocto::Nenhum;
    explicit operator bool() const { return !mensagem.isEmpty(); }
};

// The reserved type of test boletos, never deleted.
inline constexpr char16_t TipoDoctoBoletoTeste[] = u"BT";

// Whether the company already has the type.
bool TipoJaCadastrado(db::Database &db, int company, const QString &codigo);

// A new type: "Tipo já Cadastrado!", then "Informe o Tipo!" and "Informe a Descrição!". An
// edited one: only the empty fields.
RecusaTipoDocto ValidaTipoDocto(db::Database &db, int company, const TipoDocto &tipo, bool novo);

// Saves the type (a new one inserted, an edited one written over `codigoAnterior`), the checks
// above run again inside the transaction. Returns the refusal, if any (nothing written); throws
// on a database failure.
RecusaTipoDocto GravaTipoDocto(db::Database &db, int company, const TipoDocto &tipo, bool novo,
                               const QString &codigoAnterior = QString());

// "Tipo de documento reservado para emissão de boletos teste, impossível excluir!" for "BT",
// "Exclusão não permitida! Registro já utilizado!" when a receivable, receipt, collection load,
// cash parameter or delivery load of the company names the type; empty when it may be deleted.
QString VerificaExclusaoTipoDocto(db::Database &db, int company, const QString &codigo);

// Deletes the type after the check above, in one transaction; throws tarvo::Error with the
// check's message when it is refused.
void ExcluiTipoDocto(db::Database &db, int company, const QString &codigo);

} // namespace tarvo::receivables
