#pragma once

// The model II pre-printed invoice form: every position comes from the branch's NF_CFG_P row,
// an invoice takes one form per TOTAL_IT items, the forms before the last carry "*******" in
// place of the totals, and only the last one the instalments, the payment condition and the
// amount in words. It prints on the form print's run (nfe/impressao_nf.h), which numbers and
// posts each invoice in its own transaction; the invoice's lines reach the printer only when
// that transaction commits.

#include "framework/report/raw_print.h"
#include "invoicing/tprin.h"
#include "nfe/liberacao_nf_formulario.h"

#include <QString>
#include <QVariantMap>

namespace tarvo::nfe {

struct NotaEmLiberacao;

// The forms an invoice of `itens` items takes: items ÷ TOTAL_IT rounded up, at least 1.
int PaginasNotaModeloII(int itens, int itensPorFormulario);

// Why the branch's configuration cannot lay out a model II form (TOTAL_IT below 1); empty
// when it can.
QString RecusaConfiguracaoModeloII(const QVariantMap &configuracao, int filial);

class FormularioNFModeloII : public FormularioNF {
public:
    // `linhasPorPolegada`: the branch's LINHAS_POL, written before the first invoice. A
    // reprint lays out as the first print did: what differs (the incentive text) comes from
    // the run.
    FormularioNFModeloII(const report::RawDestination &destino, int linhasPorPolegada);

    void abre() override;
    void iniciaNota(const NotaEmLiberacao &nota) override;
    void imprimeCorpo(const NotaEmLiberacao &nota) override;
    void imprimeParcelas(const NotaEmLiberacao &nota) override;
    void imprimeFechamento(const NotaEmLiberacao &nota) override;
    void terminaNota(const NotaEmLiberacao &nota) override;
    void confirmaNota() override;
    void descartaNota() override;
    void fecha(bool concluido) override;
    QStringList tomaAvisos() override { return std::exchange(avisos_, {}); }

    const invoicing::TPrin &impressora() const { return prin_; }

private:
    void normal12();
    void cabecalho(const NotaEmLiberacao &nota);
    void dadosFilial(const NotaEmLiberacao &nota);
    void destinatario(const NotaEmLiberacao &nota);
    void ultimaPagina(const NotaEmLiberacao &nota);
    void itens(const NotaEmLiberacao &nota);
    void rodape(const NotaEmLiberacao &nota, bool final);
    void totais(const NotaEmLiberacao &nota, bool final);
    void transporte(const NotaEmLiberacao &nota);
    void linhaRodape(const NotaEmLiberacao &nota, bool final);

    invoicing::TPrin prin_;
    report::RawDestination destino_;
    int linhasPorPolegada_ = 0;
    bool aberto_ = false;
    int linha_ = 0;
    int deslocamento_ = 0;
    int linhaNota_ = 0;
    int deslocamentoNota_ = 0;
    int pagina_ = 0;
    int paginas_ = 1;
    QVariantMap filial_; // TDIVISAO of the invoice's branch
    QStringList avisos_;
};

// The model II form on `destino`, for the branch's configuration.
std::unique_ptr<FormularioNF> CriaFormularioModeloII(const report::RawDestination &destino,
                                                     int linhasPorPolegada);

} // namespace tarvo::nfe
