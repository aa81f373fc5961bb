#pragma once

// The pre-printed invoice form that the release run renders while it numbers invoices. The run
// calls these in the order of its steps; an invoice's lines are kept apart until the run says
// whether its transaction committed (confirmaNota) or rolled back (descartaNota).

#include <QString>
#include <QStringList>

#include <memory>
#include <utility>

namespace tarvo::nfe {

struct NotaEmLiberacao;

class FormularioNF {
public:
    virtual ~FormularioNF() = default;

    // Before the first invoice: opens the output, line and page offset at 0.
    virtual void abre() = 0;
    // Step 6: the invoice's first codes at column 0 of the current line.
    virtual void iniciaNota(const NotaEmLiberacao &nota) = 0;
    // Step 9: header, addressee, fiscal-text, fixed-text and item blocks (the run has already
    // written the fiscal texts and the transfer entry's items).
    virtual void imprimeCorpo(const NotaEmLiberacao &nota) = 0;
    // Step 10, when RECEBER is 'S': the instalment block, after the titles were written.
    virtual void imprimeParcelas(const NotaEmLiberacao &nota) = 0;
    // Step 11: the rest of the form; the page offset grows by TAMANHO.
    virtual void imprimeFechamento(const NotaEmLiberacao &nota) = 0;
    // Step 15: the codes after moving to the next invoice.
    virtual void terminaNota(const NotaEmLiberacao &nota) = 0;
    // The invoice's transaction committed: its lines join the output.
    virtual void confirmaNota() = 0;
    // The invoice's transaction rolled back: its lines are dropped, line and offset go back.
    virtual void descartaNota() = 0;
    // After the last invoice (`concluido`) or when the run stops: closes the output once.
    virtual void fecha(bool concluido) = 0;
    // Why the form printed nothing, for the run to report once the invoice's transaction is
    // over; empty when it printed.
    virtual QString recusa() const { return {}; }
    // The messages of readings the print did without, for the run to show (kind "E") once the
    // invoice's transaction is over; taking them empties the list.
    virtual QStringList tomaAvisos() { return {}; }
};

// Keeps the calls it gets, for tests and for branches that print no form.
class FormularioNFGravado : public FormularioNF {
public:
    void abre() override;
    void iniciaNota(const NotaEmLiberacao &nota) override;
    void imprimeCorpo(const NotaEmLiberacao &nota) override;
    void imprimeParcelas(const NotaEmLiberacao &nota) override;
    void imprimeFechamento(const NotaEmLiberacao &nota) override;
    void terminaNota(const NotaEmLiberacao &nota) override;
    void confirmaNota() override;
    void descartaNota() override;
    void fecha(bool concluido) override;

    // "abre", "inicia 123" (the invoice number), "corpo 123", "parcelas 123", "fechamento 123",
    // "termina 123", "fecha"; an invoice's calls move here at confirmaNota, and are dropped at
    // descartaNota.
    QStringList chamadas;
    QStringList pendentes;
    int vezesFechado = 0;
};

// Shows, kind "E", the messages the form's print kept (tomaAvisos); the runs call it once the
// invoice's transaction is over.
void MostraAvisosFormularioNF(FormularioNF &formulario);

// What the run prints on: the form print file where the branches use one (set by the form
// print), else a recording that writes nothing.
using FabricaFormularioNF = std::unique_ptr<FormularioNF> (*)();
void registraFormularioNF(FabricaFormularioNF fabrica);
std::unique_ptr<FormularioNF> criaFormularioNF();

} // namespace tarvo::nfe
