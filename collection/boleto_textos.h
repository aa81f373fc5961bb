#pragma once

// The texts printed on a boleto besides its values: the instruction lines with the protest
// wording, the standard lines the program writes when it prints the discount itself, and the
// demonstrative additions (the beneficiary's address, the seller, the wallet's own SELECT).

#include "collection/boleto_modelo.h"
#include "collection/tipo_motor_boleto.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::collection {
class OpcoesCarteira;
}

namespace tarvo::receivables {

// The instruction text of a boleto (carriage returns between lines) from the wallet row's
// TEXTOINSTCAIXA, DIAS_PROTESTO, DIAS_PROTESTO_IMP and TEXTO_PROTESTO, the caller's instruction
// text and the discount's instruction text. `protesto` becomes true when the protest wording is
// in the text (the engine then prints none of its own); it is left as the caller set it
// otherwise. A null due date is BOLDATVCT of the boleto row. The protest dates are computed
// here, not by the database.
bool MontaInstrucaoProtesto(db::Dataset &carteira, const collection::OpcoesCarteira &opcoes,
                            db::Dataset &boleto, const QString &instrucaoDesconto,
                            const QString &instrucaoChamador, QString &texto, bool &protesto,
                            QDate vencimento);

// The standard instruction lines of a title (protest, abatement, interest, fine) appended to
// `mensagens`. ACBr dates the fine by the title's fine date, the program's own engine by its
// interest date.
void AdicionaMensagensPadraoACBr(const collection::BoletoTitulo &titulo, QStringList &mensagens);
void AdicionaMensagensPadraoRyBoleto(const collection::BoletoTitulo &titulo,
                                     QStringList &mensagens);

// The demonstrative additions of the wallet row for the engine:
// the beneficiary's address (OUT_DAD_CONF3 "ENDERECOCEDENTE=S"), the seller (IMP_VENDEDOR 'S')
// and the values of TEXTO_LIVRE_SQL, in this order.
QString MontaTextoAdicionalBoleto(db::Database &db, collection::TipoMotorBoleto motor,
                                  db::Dataset &carteira, int empresa, int filial, int titulo,
                                  const QString &tipo, const QString &serie, QDate vencimento);

// The branch's address as one line, prefixed for the engine ("<br>Endereço Beneficiário: " for
// CobreBem, a carriage return and "Endereço Beneficiário: " for ACBr and Ry); empty when the
// address lacks district, city, state or postcode, or for another engine.
QString RetornaEnderecoBeneficiario(db::Database &db, collection::TipoMotorBoleto motor,
                                    int empresa, int filial);

// The title's seller, prefixed for the engine as the address is.
QString RetornaVendedorTitulo(db::Database &db, collection::TipoMotorBoleto motor, int empresa,
                              int filial, int titulo, const QString &tipo, const QString &serie);

// " | " and the text of every field of every row the wallet's SELECT returns, its parameters
// PCOD_EMP, PCOD_DIV, PTITULO, PTIPO and PSERIE given as texts. The text runs read-only; one
// that is not a SELECT, lacks one of the five parameters or fails gives what was read so far.
QString MontaTextoLivreSQL(db::Database &db, const QString &sql, const QString &empresa,
                           const QString &filial, const QString &titulo, const QString &tipo,
                           const QString &serie);

} // namespace tarvo::receivables
