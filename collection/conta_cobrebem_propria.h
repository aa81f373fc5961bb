#pragma once

// A CobreBem account of our own, for workstations without the component: the documents the
// CobreBem flows fill are printed by the program's own engine (the bank's rules compose the
// nosso-número field, the bar code and the digitable line) and its report template. What the
// component keeps in its own configuration (the bank's type, the beneficiary, the portfolio of
// the bank) comes with the account. Remittance and return files stay the component's.

#include "collection/conta_cobrebem.h"
#include "collection/ry_boleto_fc_fr.h"

namespace tarvo::collection {

struct BoletoLote;

struct ConfiguracaoContaPropria {
    int TipoCobranca = 0; // the engine's bank type (RetornaTipoCobrancaRyBoleto)
    int Banco = 0;
    int DigitoBanco = 0;
    QString NomeCedente;
    QString CNPJCPFCedente;
    QString AgenciaDigito, ContaDigito, Modalidade, CodigoTransmissao;
    int TipoCarteira = 0; // the engine's ordinal: simple, registered, electronic
    QString Carteira;
};

class ContaCobreBemPropria final : public ContaCobreBem {
public:
    explicit ContaCobreBemPropria(ConfiguracaoContaPropria configuracao);
    ~ContaCobreBemPropria() override;

    bool Instalado() const override { return true; }
    // Every document in the print preview of the engine's printer.
    void ImprimeBoletos() override;
    // Every document on PadroesBoleto.PadroesBoletoImpresso.NomeImpressora.
    void ImprimeBoletosSemPreview() override;
    // The document's page as HTML of our own (every text escaped).
    QString GeraHTMLBoleto(int indice) override;
    // Refused: the remittance and the return are the component's.
    void GravaArquivoRemessa() override;
    void CarregaArquivosRetorno() override;

    // The printer the documents go through (its preview and printer outputs).
    TRyBoletoFCFR &Impressora() { return impressora_; }
    // The account and its documents as the engine's batch.
    BoletoLote Lote();

private:
    void imprime(bool preview, int somente = -1);
    ConfiguracaoContaPropria configuracao_;
    TRyBoletoFCFR impressora_;
};

// A text the CobreBem flows wrote as HTML ("<br>" breaks, escaped values) as plain lines.
QStringList LinhasDeHtmlCobreBem(const QString &html);

} // namespace tarvo::collection
