#pragma once

// The checks of the commercial registers that the windows run before a save or a delete:
// contracts, sales supervisors' commission settings, promoters, customer classes and reasons for
// no sale. Each returns a refusal (message, kind, the field to focus) or an accepted one.

#include <QString>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::commercial {

struct Recusa {
    QString mensagem;
    QString campo;                      // the field whose control takes the focus
    QString tipo = QStringLiteral("I"); // MensagemSistema kind
    bool aceita() const { return mensagem.isEmpty(); }
};

// Contract (VD_CONTRATOCOMERCIAL): the CNPJ root must have 8 characters and, with TIPO_CNPJ
// "C", the full CNPJ 14.
Recusa VerificaContratoComercial(const db::Dataset &contrato);

// Supervisor (SUPERVISOR_VENDAS): none of the nine commission settings, or all of them.
Recusa VerificaComissaoSupervisor(const db::Dataset &supervisor);

// Promoter (VD_PROMOTOR): a name.
Recusa VerificaPromotor(const db::Dataset &promotor);

// Customer class (VD_CLASSCLI): code and description; a new class's code must not exist in
// any company.
Recusa VerificaClasseCliente(db::Database &db, const db::Dataset &classe, bool inserindo);
// A class that a customer of any company holds cannot be deleted.
Recusa VerificaExclusaoClasseCliente(db::Database &db, const QString &codClass);

// Reason for no sale (VD_MOTIVONVENDA): a description.
Recusa VerificaMotivoNVenda(const db::Dataset &motivo);

// Display equipment at a customer (VD_EQUIPEXPOSICAO_CLIENTE): a new link must not repeat the
// company, equipment and customer of another; customer, equipment and a positive quantity.
Recusa VerificaEquipExposicao(db::Database &db, const db::Dataset &link, bool inserindo);

} // namespace tarvo::commercial
