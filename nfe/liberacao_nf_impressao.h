#pragma once

// The print file of the pre-printed invoice forms: every invoice the release run numbers is laid
// out on the branch's form (the lines and columns of its NF_CFG_P row) and written, invoice after
// invoice, into "impzudereziz.txt" in the home folder, an ESC/P stream in Windows-1252 for a
// dot-matrix printer. Lines of the form are relative to the top of one form; the page offset
// moves each invoice down the continuous paper.

#include "framework/db/row_set.h"
#include "framework/report/raw_print.h"
#include "invoicing/tprin.h"
#include "nfe/liberacao_nf_formulario.h"

#include <QString>
#include <QVariantMap>

namespace tarvo::db {
class Database;
}

namespace tarvo::nfe {

struct NotaEmLiberacao;

// Whether the branch's form row places its fields: any of the lines of its blocks set. A form
// without positions would overprint every field on one line and print no items: its print is
// refused (nothing written, no file) with this message, and the release goes on.
bool FormularioNFTemPosicoes(const QVariantMap &configuracao);
QString MensagemFormularioNFSemPosicoes();
// The items and the instalments on one line of the form (L_ITENS = L_FATURA, set): neither the
// items nor the amount in words would print. Refused like a form without positions.
bool FormularioNFItensNaLinhaDaFatura(const QVariantMap &configuracao);
QString MensagemFormularioNFItensNaLinhaDaFatura();
// Why the branch's form cannot print; empty when it can.
QString RecusaFormularioNF(const QVariantMap &configuracao);

// What the form print of keyed invoices adds to the release run's form; all off for the run.
struct OpcoesFormularioNF {
    // Reprinting: the micro-enterprise credit is the invoice's stored one, its rate " % nos
    // termos".
    bool reimpressao = false;
    // The branch's IE_ST at C_SUB_TRIB on the operation line, for a customer in MG.
    bool inscricaoSubstituto = false;
    // NFE_HR_SAIDA at C_HR_SAIDA when HR_SAIDA is empty.
    bool horaSaidaNFe = false;
    // The micro-enterprise credit text below the remarks and its positioned values.
    bool creditoMicroEmpresa = false;
};

// The micro-enterprise credit the form prints: in a print the branch's rate over the items whose
// situation is not "x40", in a reprint the invoice's stored rate and value.
struct CreditoMicroEmpresaNF {
    bool imprime = false;
    double aliquota = 0;
    double valor = 0;
};
CreditoMicroEmpresaNF CalculaCreditoICMSME(const NotaEmLiberacao &nota, bool reimpressao);

class FormularioNFArquivo : public FormularioNF {
public:
    // `caminho` empty: "impzudereziz.txt" in the home folder.
    explicit FormularioNFArquivo(const QString &caminho = QString());
    // The print of keyed invoices: to the branch's text printer, with its options.
    FormularioNFArquivo(const report::RawDestination &destino, const OpcoesFormularioNF &opcoes);

    void abre() override;
    void iniciaNota(const NotaEmLiberacao &nota) override;
    void imprimeCorpo(const NotaEmLiberacao &nota) override;
    void imprimeParcelas(const NotaEmLiberacao &nota) override;
    void imprimeFechamento(const NotaEmLiberacao &nota) override;
    void terminaNota(const NotaEmLiberacao &nota) override;
    void confirmaNota() override;
    void descartaNota() override;
    void fecha(bool concluido) override;
    QString recusa() const override;
    QStringList tomaAvisos() override { return std::exchange(avisos_, {}); }

    // The file the run is written to when it ends (under a temporary name until complete).
    const QString &caminho() const { return caminho_; }
    int linha() const { return linha_; }
    int deslocamento() const { return deslocamento_; }

private:
    void codigos();
    void valorExtensoEItens(const NotaEmLiberacao &nota);
    void creditoMicroEmpresa(const NotaEmLiberacao &nota);

    invoicing::TPrin prin_;
    report::RawDestination destino_;
    OpcoesFormularioNF opcoes_;
    QString caminho_;
    QString recusa_;
    QStringList avisos_;
    bool aberto_ = false;
    bool aberturaEscrita_ = false;
    int confirmadas_ = 0;
    int linha_ = 0;
    int deslocamento_ = 0;
    int linhaNota_ = 0;
    int deslocamentoNota_ = 0;
    // Gathered in the instalment walk, printed with the rest of the form.
    QString textoParcela1_;
    QString textoParcela2_;
    int parcelaFinal_ = 0;
};

// The file form printer is what the release run prints on.
void registraFormularioNFArquivo();

// The CFOPs of the invoice PCOD_LANC (the items' own, else the header's) with their
// descriptions, one row each, in code order: COD_FISCAL, DESCRICAO.
db::RowSet SP_ERP_CONSCFOPNF(db::Database &db, int PCOD_LANC);

// The blocks of the form. Lines are page lines (form line plus page offset).
struct CFOPsNF {
    QString codigos;    // "5102/5405"
    QString descricoes; // joined the same way
};
CFOPsNF RetornaCFOPsNF(db::Database &db, int codLanc);

// The blocks' readings the print can do without (a product, the fiscal texts, the ICMS
// summary) append their failure's message to `avisos` and go on with what was read: they run
// inside the invoice's transaction, so the message waits for the run to show it (kind "E").

// One line per item from L_ITENS on, then the body observation; `linha` ends below them.
void ImprimeItensNF(const NotaEmLiberacao &nota, int &linha, int deslocamento,
                    invoicing::TPrin &prin, QStringList &avisos);
// Instalment n (from 1) of nota.parcelas in slot 1 or 2 of `linha`.
void ImprimeTituloNF(const NotaEmLiberacao &nota, int n, int linha, invoicing::TPrin &prin);
// Instalment n appended to the first (1 to 3) or the second (4 on) running text.
void MontaTextoTituloNF(const NotaEmLiberacao &nota, int n, QString &primeiro, QString &segundo);
void ImprimeTextosFixosNF(const NotaEmLiberacao &nota, int &linha, int deslocamento,
                          invoicing::TPrin &prin);
// One "It: 1,2,4 text" line per fiscal text of the items, from `linha` on.
void ImprimeTextosFiscaisNF(const NotaEmLiberacao &nota, int &linha, invoicing::TPrin &prin,
                            QStringList &avisos);

// The two lines of the ICMS summary by rate and base reduction.
struct ResumoICMSNF {
    QString primeira;
    QString segunda;
};
ResumoICMSNF MontaResumoICMSNF(const NotaEmLiberacao &nota, QStringList &avisos);

} // namespace tarvo::nfe
