#pragma once

// One boleto of the engine (TRyTitulo) with its payer (TRySacado) and occurrence
// (TRyOcorrencia). Money is Currency (ten-thousandths); a null QDate means "not set".

#include "collection/engine/ry_boleto_tipos.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <memory>

namespace tarvo::collection::engine {

class TRyBoleto;
class TRyTitulo;

struct TRySacadoAvalista {
    TRyPessoa Pessoa = TRyPessoa::RypFisica;
    QString NomeAvalista;
    QString CNPJCPF;
};

struct TRySacado {
    TRySacadoAvalista SacadoAvalista;
    TRyPessoa Pessoa = TRyPessoa::RypFisica;
    QString NomeSacado;
    QString CNPJCPF;
    QString Logradouro;
    QString Numero;
    QString Complemento;
    QString Bairro;
    QString Cidade;
    QString UF;
    QString CEP;

    QString NomeAvalista() const { return SacadoAvalista.NomeAvalista; }
    void SetNomeAvalista(const QString &nome);
};

class TRyOcorrencia {
public:
    explicit TRyOcorrencia(TRyTitulo &titulo) : titulo_(&titulo) {}
    TRyTipoOcorrencia Tipo = oc::ocRemessaRegistrar;
    // The bank's code text and text for Tipo.
    QString CodigoBanco() const;
    QString Descricao() const;

private:
    TRyTitulo *titulo_;
};

// Settlement detail kept for the callers; the engine neither reads nor writes it.
struct TRyTituloLiquidacao {
    QString Banco;
    QString Agencia;
    QString Origem;
    QString FormaPagto;
};

class TRyTitulo {
public:
    explicit TRyTitulo(TRyBoleto &boleto);
    TRyTitulo(const TRyTitulo &) = delete;
    TRyTitulo &operator=(const TRyTitulo &) = delete;

    TRyBoleto &Boleto() const { return *boleto_; }

    QString Instrucao1;
    QString Instrucao2;
    QString Instrucao3;
    QString LocalPagamento;
    TRyOcorrencia Ocorrencia{*this};
    double PercentualMulta = 0;
    bool MultaValorFixo = false;
    QString SeuNumero;
    bool ProtestoDiasUteis = false;
    int TotalParcelas = 0;
    Currency ValorDescontoDia;
    QDate Vencimento;
    QDate DataDocumento;
    QString NumeroDocumento;
    QString EspecieDoc = QStringLiteral("DM");
    TRyAceite Aceite = TRyAceite::atNao;
    QDate DataProcessamento;
    QString UsoBanco;
    QString EspecieMod;
    QString ChaveAcessoNFe;
    QString NumeroNF;
    Currency ValorNF;
    QDate DataEmissaoNF;
    Currency ValorDocumento;
    QStringList Mensagem;
    QStringList Informativo;
    QStringList Instrucoes;
    TRySacado Sacado;
    TRyTituloLiquidacao Liquidacao;
    QStringList MotivosRejeicao;
    QStringList DescricoesMotivoRejeicao;
    QDate DataOcorrencia;
    QDate DataCredito;
    QDate DataAbatimento;
    QDate DataDesconto;
    QDate DataMoraJuros;
    QDate DataProtesto;
    QDate DataBaixa;
    Currency ValorDespesaCobranca;
    Currency ValorAbatimento;
    Currency ValorDesconto;
    Currency ValorMoraJuros;
    Currency ValorIOF;
    Currency ValorOutrasDespesas;
    Currency ValorOutrosCreditos;
    Currency ValorRecebido;
    QString TextoDemonstrativo;
    QString CodigoMora;
    TRyCaracTitulo CaracTitulo = TRyCaracTitulo::RytcSimples;

    // Digits only, left-padded to the bank's maximum for this title; a longer number throws
    // "Tamanho Máximo do Nosso Número é: N" and keeps the old value.
    const QString &NossoNumero() const { return nossoNumero_; }
    void SetNossoNumero(const QString &valor);
    // The text last given to SetNossoNumero, letters included: a return reader's field as the
    // file had it.
    const QString &NossoNumeroDado() const { return nossoNumeroDado_; }
    // A number above 0 is zero-padded to the bank's portfolio size; a longer one is kept as
    // given (the barcode and the remittance refuse it).
    const QString &Carteira() const { return carteira_; }
    void SetCarteira(const QString &valor);
    // With a booklet printer linked, refused above TotalParcelas.
    int Parcela() const { return parcela_; }
    void SetParcela(int valor);

private:
    TRyBoleto *boleto_;
    QString nossoNumero_;
    QString nossoNumeroDado_;
    QString carteira_;
    int parcela_ = 0;
};

} // namespace tarvo::collection::engine
