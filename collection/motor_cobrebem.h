#pragma once

// The CobreBem portfolios' engine: the batch the receivables fillings write is carried into the
// CobreBem account object (account data, print defaults, one document per title) and printed
// there. While the component is not installed it refuses before anything reaches the account.

#include "collection/conta_cobrebem.h"
#include "collection/motor_boleto.h"

#include <memory>

namespace tarvo::collection {

class MotorCobreBem final : public MotorBoleto {
public:
    // Without an account: the stand-in of a workstation without the component.
    explicit MotorCobreBem(std::unique_ptr<ContaCobreBem> conta = nullptr);
    // Over an account the caller keeps (a window's or a test's).
    explicit MotorCobreBem(ContaCobreBem &conta);
    ~MotorCobreBem() override;

    // The CobreBem account object the engine prints through.
    ContaCobreBem &Conta() { return *conta_; }

    // Throws "Componente de boleto CobreBem não está instalado nesta estação." without the
    // component; otherwise fills the account and prints (on the printer named by the batch's
    // layout, without preview, when one is named).
    void Imprimir() override;
    // The account filled with the batch, then its document's page.
    QString GeraHTMLBoleto(int indice) override;
    bool Instalado() const override { return conta_->Instalado(); }
    // Carries the batch's remittance (account, its properties and free list, one document per
    // title with its properties) into the account, sets the folder and, when not 0, the
    // sequence, and lets the component write the file; disconnects afterwards, also after a
    // failure. Returns the file the component wrote.
    QString GerarRemessa(int numeroRemessa) override;
    // Points the account's ArquivoRetorno at the file and lets the component read it; the
    // account's portfolio data (agency, account, assignor, layout) are the caller's. Returns
    // the occurrences as the engines' titles; disconnects afterwards, also after a failure.
    QList<TituloRetornoMotor> LerRetorno(const QString &caminho) override;

private:
    void preenche();
    std::unique_ptr<ContaCobreBem> dono_;
    ContaCobreBem *conta_;
};

// Carries the batch into the account: its documents are replaced.
void PreencheContaCobreBem(const BoletoLote &lote, ContaCobreBem &conta);

// The occurrences the account read from the last return, as the engines' titles: texts
// trimmed, dates read as dd/MM/yyyy (the credit date also kept as written), the reason the
// description of the last of its reasons.
QList<TituloRetornoMotor> TitulosRetornoCobreBem(const ContaCobreBem &conta);

} // namespace tarvo::collection
