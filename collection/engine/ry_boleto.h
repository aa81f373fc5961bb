#pragma once

// The program's own boleto engine: one assignor (TRyCedente), one bank (TRyBanco) with its
// layout object (TRyBancoClass or a bank's descendant) and the list of titles. It writes the
// bank's remittance file, reads its return file and hands the titles to a linked printer
// (TRyBoletoFCClass). It touches no database. Failures are tarvo::Error with the message the
// user is shown.
//
// Set Banco's TipoCobranca first: it replaces the layout object and with it every bank value
// and size the other setters use.

#include "collection/engine/ry_banco_class.h"
#include "collection/engine/ry_boleto_tipos.h"
#include "collection/engine/ry_titulo.h"

#include "framework/records/record_reader.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

class QIODevice;

namespace tarvo::collection::engine {

class TRyBoleto;
class TRyBoletoFCClass;

class TRyCedente {
public:
    explicit TRyCedente(TRyBoleto &boleto) : boleto_(&boleto) {}

    QString Nome;
    QString CodigoCedente;
    QString CodigoTransmissao;
    QString AgenciaDigito;
    QString ContaDigito;
    QString Modalidade;
    QString Convenio;
    TRyTipoCarteira TipoCarteira = TRyTipoCarteira::RytctSimples;
    TRyResponEmissao ResponEmissao = TRyResponEmissao::RytbCliEmite;
    TRyCaracTitulo CaracTitulo = TRyCaracTitulo::RytcSimples;
    TRyPessoaCedente TipoInscricao = TRyPessoa::RypJuridica;
    QString Logradouro;
    QString NumeroRes;
    QString Complemento;
    QString Bairro;
    QString Cidade;
    QString UF;
    QString CEP;
    QString Telefone;
    quint8 TipoDocumentoCedente = 0;

    TRyBoleto &RyBoleto() const { return *boleto_; }

    // A non-zero number is zero-padded to the bank's size; a longer one, or any other value,
    // is kept as given (the barcode and the remittance refuse what does not fit).
    const QString &Agencia() const { return agencia_; }
    void SetAgencia(const QString &valor);
    const QString &Conta() const { return conta_; }
    void SetConta(const QString &valor);
    // Validated as a CPF (TipoInscricao RypFisica) or a CNPJ and stored formatted
    // (000.000.000-00 / 00.000.000/0000-00); an invalid document throws and keeps the old value.
    const QString &CNPJCPF() const { return cnpjcpf_; }
    void SetCNPJCPF(const QString &valor);

private:
    QString padToBankSize(const QString &valor, int tamanho) const;

    TRyBoleto *boleto_;
    QString agencia_;
    QString conta_;
    QString cnpjcpf_;
};

class TRyBanco {
public:
    explicit TRyBanco(TRyBoleto &boleto);
    ~TRyBanco();

    TRyBoleto &Boleto() const { return *boleto_; }
    TRyBancoClass &BancoClass() const { return *layout_; }

    int Numero() const { return layout_->Numero; }
    void SetNumero(int valor) { layout_->Numero = valor; }
    int Digito() const { return layout_->Digito; }
    void SetDigito(int valor) { layout_->Digito = valor; }
    QString Nome() const { return layout_->Nome; }
    int TamanhoMaximoNossoNum() const { return layout_->TamanhoMaximoNossoNum; }
    void SetTamanhoMaximoNossoNum(int valor) { layout_->TamanhoMaximoNossoNum = valor; }
    TRyTipoCobranca TipoCobranca() const { return tipo_; }
    // Replaces the layout object by the bank's class (generic for banks without one).
    void SetTipoCobranca(TRyTipoCobranca tipo);
    QStringList OrientacoesBanco() const { return layout_->OrientacoesBanco; }
    void SetOrientacoesBanco(const QStringList &linhas) { layout_->OrientacoesBanco = linhas; }
    // The bank's payment-place text when none was set.
    QString LocalPagamento();
    void SetLocalPagamento(const QString &valor);
    // The bank printed on the boleto and written in the files of a layout that collects through
    // another bank (FIDC on Bradesco): the caller passes the portfolio's values.
    void DefineBancoImpresso(int numero, int digito, const QString &nome);

    int TamanhoAgencia() const { return layout_->TamanhoAgencia; }
    int TamanhoCarteira() const { return layout_->TamanhoCarteira; }
    int TamanhoConta() const { return layout_->TamanhoConta; }

    QString DescricaoOcorrencia(TRyTipoOcorrencia tipo) { return layout_->DescricaoOcorrencia(tipo); }
    QString OcorrenciaParaCodigo(TRyTipoOcorrencia tipo) { return layout_->OcorrenciaParaCodigo(tipo); }
    int TamanhoMaximoNossoNumero(const QString &carteira, const QString &nossoNumero,
                                 const QString &convenio)
    {
        return layout_->TamanhoMaximoNossoNumero(carteira, nossoNumero, convenio);
    }
    QString CampoCarteira(const TRyTitulo &t) { return layout_->CampoCarteira(t); }
    QString CampoNossoNumero(TRyTitulo &t) { return layout_->CampoNossoNumero(t); }
    QString CodigoBarras(const TRyTitulo &t) { return layout_->CodigoBarras(t); }
    QString LinhaDigitavel(const QString &codigoBarras) { return layout_->LinhaDigitavel(codigoBarras); }
    QString CampoAgenciaCodigoCedente(const TRyTitulo &t) { return layout_->CampoAgenciaCodigoCedente(t); }

private:
    TRyBoleto *boleto_;
    std::unique_ptr<TRyBancoClass> layout_;
    TRyTipoCobranca tipo_ = TRyTipoCobranca::RycobNenhum;
    QString localPagamento_;
};

// The titles, owned: freed with the list or when it is cleared.
class TListadeBoletos {
public:
    int Count() const { return int(titulos_.size()); }
    TRyTitulo &operator[](int i) const { return *titulos_[size_t(i)]; }
    void Clear() { titulos_.clear(); }
    int IndexOf(const TRyTitulo &t) const;
    TRyTitulo &Add(std::unique_ptr<TRyTitulo> t);

    auto begin() const { return titulos_.begin(); }
    auto end() const { return titulos_.end(); }

private:
    std::vector<std::unique_ptr<TRyTitulo>> titulos_;
};

class TRyBoleto {
public:
    TRyBoleto();
    ~TRyBoleto();
    TRyBoleto(const TRyBoleto &) = delete;
    TRyBoleto &operator=(const TRyBoleto &) = delete;

    QString About() const { return QStringLiteral("RyBoleto Ver: 0.0.218"); }
    TRyBanco &Banco() { return *banco_; }
    TRyCedente &Cedente() { return *cedente_; }
    TListadeBoletos ListadeBoletos;

    QString NomeArqRemessa;
    QString DirArqRemessa;
    QString NomeArqRetorno;
    QString DirArqRetorno;
    int NumeroArquivo = 0;
    QDate DataArquivo;
    QDate DataCreditoLanc;
    bool LeCedenteRetorno = false;
    // How the return being read decodes its texts (set by LerRetorno).
    records::TextEncoding CodificacaoRetorno = records::TextEncoding::Cp1252;
    TRyLayoutRemessa RyLayoutRemessa = TRyLayoutRemessa::Ryc400;
    bool ImprimirMensagemPadrao = true;

    TRyBoletoFCClass *RyBoletoFC() const { return boletoFC_; }
    // Keeps the link two-way: the old printer is unlinked, the new one linked to this engine.
    void SetRyBoletoFC(TRyBoletoFCClass *printer);

    TRyTitulo &AdicionaTitulo();
    void Imprimir();
    void GerarPDF();
    void ChecaDadosCedente();
    void MontaMensagemPadrao(const TRyTitulo &titulo, QStringList &linhas) const;

    // Writes the remittance of the titles (under a temporary name, renamed when complete) and
    // returns its path; its bytes are kept until taken (TomaArquivoRemessa).
    QString GerarRemessa(int numeroRemessa);
    // GerarRemessa in its two steps: the titles checked and their records composed into
    // `linhas` (the path returned, the folder made, nothing written), then the file written.
    QString MontaRemessa(int numeroRemessa, TRyLinhas &linhas);
    QString GravaRemessa(const QString &caminho, const TRyLinhas &linhas);
    // The bytes of the remittance last written, handed over once (empty afterwards).
    QByteArray TomaArquivoRemessa() { return std::exchange(arquivoRemessa_, {}); }
    // Reads a return file (the stream when given, else NomeArqRetorno/DirArqRetorno) into
    // ListadeBoletos, which is cleared first.
    void LerRetorno(QIODevice *stream = nullptr);

    // The date written into file headers and default names: today unless a test fixes it.
    QDate today() const { return today_.isValid() ? today_ : QDate::currentDate(); }
    void setToday(const QDate &date) { today_ = date; }

private:
    std::unique_ptr<TRyCedente> cedente_;
    std::unique_ptr<TRyBanco> banco_;
    TRyBoletoFCClass *boletoFC_ = nullptr;
    QDate today_;
    QByteArray arquivoRemessa_;
};

} // namespace tarvo::collection::engine
