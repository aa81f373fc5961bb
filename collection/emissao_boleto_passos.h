#pragma once

// The steps of one boleto's issue, for emissao_boleto.cpp: the duplicate refused before anything
// is locked, then the transaction with the wallet's row locked and the nosso número taken from
// it; the engine filling, which refuses what the bank's fields cannot hold, before the boleto
// row, the counters and the instalment links (new generation), or the CobreBem account filled
// and printed (direct). Refusals met inside the transaction are shown after its rollback.

#include "collection/emissao_boleto.h"

#include <QStringList>

#include <memory>

namespace tarvo::collection {
class ContaCobreBem;
class DocumentoCobreBem;
class MotorBoleto;
} // namespace tarvo::collection

namespace tarvo::receivables {

// "Não há configurações de Carteira de Cobrança disponíveis para o Banco e a Carteira
// informados!"
QString msgSemCarteira();

// The CobreBem account's settings from the positioned wallet (qry_CarCob) and its options:
// images, layout and receipt, agency, account, cedente, the bank's other data, place of payment.
void PreencheCarteiraCobreBem(collection::TdmCobranca &dm, const QString &codBan,
                              collection::ContaCobreBem &conta);
// The guarantor line of the branch (name, CNPJ and address); empty without the branch.
QString SacadorAvalistaCobreBem(db::Dataset &filiais, int codFil, int empresa);

// The steps every boleto issue takes, one boleto or a load's run, inside the caller's
// transaction. The wallet's row locked to the commit (no other workstation takes its nosso
// número meanwhile) and the module's wallet query positioned on it again; false when the company
// has no such wallet.
bool TravaCarteira(collection::TdmCobranca &dm, int empresa, const QString &banco,
                   const QString &carteira);
// The wallet's counter moved on from `nossoNumero`, the number read under its lock; Error when
// it moved meanwhile.
void TomaNossoNumero(db::Database &db, int empresa, const QString &banco, const QString &carteira,
                     qint64 nossoNumero);

class PassosEmissao {
public:
    PassosEmissao(collection::TdmCobranca &dm, Tdm_crp &crp, db::Dataset &filiais, int empresa,
                  const BoletoEmissao &boleto, const QString &banco, const QString &carteira,
                  bool titulo);
    ~PassosEmissao();

    ResultadoEmissao emiteNovaGeracao();
    ResultadoEmissao emiteCobreBem();

private:
    // Before the transaction: the wallet positioned and its next nosso número not used yet;
    // false after the refusal's message, shown with nothing locked.
    bool semDuplicado();
    // Locks the wallet's row, reads it again and takes its nosso número; false after the
    // refusal's message (no wallet, a duplicate number), which the caller's MensagensAdiadas
    // shows once the transaction has rolled back.
    bool abreCarteira();
    void calculaValores();
    qint64 incluiBoleto(const QString &seuNumero, const QString &instrucao);
    void atualizaContadoresEParcelas(qint64 nossoNumero);
    void preencheConta(collection::ContaCobreBem &conta);
    QString preencheDocumento(collection::DocumentoCobreBem &doc);
    QString carteira(const char *campo) const;
    db::Dataset &linhaMotor();

    collection::TdmCobranca &dm_;
    Tdm_crp &crp_;
    db::Dataset &filiais_;
    int empresa_;
    const BoletoEmissao &b_;
    QString banco_, carteira_;
    bool titulo_;                    // one title's boleto (its own texts and numbering rules)
    QList<ParcelaEmissao> parcelas_; // the ticked ones
    qint64 nossoNumero_ = 0;
    double custo_ = 0, valorBoleto_ = 0, multa_ = 0, juros_ = 0;
    QDate emissao_;
    QString demonstrativo_;
    std::unique_ptr<db::Dataset> linha_;
};

} // namespace tarvo::receivables
