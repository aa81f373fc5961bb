#pragma once

// A boleto engine: it holds one batch (BoletoLote) that the receivables fillings write and the
// caller prints afterwards. The ACBr component is not part of this installation: it stands as a
// MotorBoletoNaoInstalado, which takes the batch and refuses to print it. CobreBem is
// MotorCobreBem over the CobreBem account object (motor_cobrebem.h), the program's own engine
// MotorRyBoleto (motor_ry_boleto.h). Tests use MotorBoletoGravador.

#include "collection/boleto_modelo.h"
#include "collection/tipo_motor_boleto.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace tarvo::collection {

// One title of a bank return as the engine's reader gives it: money in reais, a null date for
// none, the occurrence by the engine's own ordinal with the bank's code and text.
struct TituloRetornoMotor {
    QString seuNumero, nossoNumero;
    QDate dataOcorrencia, dataCredito, dataBaixa;
    double valorDocumento = 0, valorDesconto = 0, valorAbatimento = 0, valorMoraJuros = 0,
           valorOutrosCreditos = 0, valorDespesaCobranca = 0, valorIOF = 0, valorRecebido = 0;
    int tipoOcorrencia = 0;
    QString codigoOcorrencia, descricaoOcorrencia;
    QStringList descricoesMotivoRejeicao;
    // The CobreBem component's: the credit date as it wrote it (bank 237 writes "00/…" for
    // none), its payment flag and the fine paid apart from the interest.
    QString dataCreditoTexto;
    bool pagamento = false;
    double valorMulta = 0;
    // The own CNAB 400 reader's: the record's line, the assignor as the bank's check compares
    // it (empty: none), the collecting bank and branch, the due date (bank 399) and the
    // liquidation's statement id, type and fee origin.
    int linha = 0;
    QString cedente, bancoCobrador, agenciaCobradora;
    QDate dataVencimento;
    QString idLiqExtrato, tipoLiquidacao, origemTarifa;
};

class MotorBoleto {
public:
    explicit MotorBoleto(TipoMotorBoleto tipo) : tipo_(tipo) {}
    virtual ~MotorBoleto() = default;
    MotorBoleto(const MotorBoleto &) = delete;
    MotorBoleto &operator=(const MotorBoleto &) = delete;

    TipoMotorBoleto Tipo() const { return tipo_; }
    // The engine's name in messages.
    QString Nome() const { return NomeMotorBoleto(tipo_); }

    BoletoLote &Lote() { return lote_; }
    const BoletoLote &Lote() const { return lote_; }
    // Empties the title list; the bank and beneficiary stay.
    void LimpaLista() { lote_.ListadeBoletos.clear(); }
    // A new title at the end of the list, with the bank's place of payment.
    BoletoTitulo &AdicionaTitulo();

    // The CobreBem server's connection: a new connection starts an empty batch.
    bool Conectado() const { return conectado_; }
    virtual void Conecta();
    void Desconecta() { conectado_ = false; }

    // The printed nosso-número field of a title as the bank composes it, its check digit after
    // a "-"; without the bank's rules, the number as it is.
    virtual QString MontarCampoNossoNumero(const BoletoTitulo &titulo) const;

    // Prints or exports the batch; throws Error with the reason when it cannot.
    virtual void Imprimir() = 0;
    // Writes the batch as a PDF file (the e-mail copy of a boleto); throws Error with the
    // reason when it cannot. Without a PDF export: msgMotorNaoInstalado.
    virtual void GerarPDF(const QString &arquivo);
    // The batch's title of that index (from 0) as the CobreBem component's HTML page; throws
    // Error when it cannot. Without the component: msgMotorNaoInstalado.
    virtual QString GeraHTMLBoleto(int indice);
    // False when the engine's component is not on this workstation: the issue flows refuse
    // before writing anything.
    virtual bool Instalado() const { return true; }
    // The refusal, naming the field, of a batch title whose value or assignor numbers do not
    // fit the bank's fields; checked at issue before the boleto row is written. Engines that
    // compose nothing themselves refuse nothing here.
    virtual std::optional<QString> ConfereTitulo(const BoletoTitulo &titulo) const;
    // Reads the return file whole; throws the reader's refusal. Without a return reader:
    // msgMotorNaoInstalado, before the file is opened.
    virtual QList<TituloRetornoMotor> LerRetorno(const QString &caminho);
    // Writes the batch's remittance file with that number into DirArqRemessa (named
    // NomeArqRemessa, or by the bank's rule when empty) and returns its path; throws Error with
    // the reason when it cannot. Without a writer: msgMotorNaoInstalado.
    virtual QString GerarRemessa(int numeroRemessa);
    // The bytes of the file GerarRemessa last wrote, handed over once, from an engine that keeps
    // them; empty from one that does not (the caller reads the file).
    virtual QByteArray TomaArquivoRemessa() { return {}; }

private:
    TipoMotorBoleto tipo_;
    BoletoLote lote_;
    bool conectado_ = false;
};

class MotorBoletoNaoInstalado final : public MotorBoleto {
public:
    using MotorBoleto::MotorBoleto;
    // Throws msgMotorNaoInstalado.
    void Imprimir() override;
    bool Instalado() const override { return false; }
};

// "Componente de boleto <nome> não está instalado nesta estação."
QString msgMotorNaoInstalado(const QString &nome);

// Keeps a copy of every batch it is asked to print; the nosso-número field may be composed by
// a rule the test gives. A PDF is a small text file naming the batch's nosso números; the HTML
// page is `html` when set, else one naming the bank's logo, the bar images and the title's
// values (escaped). `falha`, when set, makes the next output throw it.
class MotorBoletoGravador final : public MotorBoleto {
public:
    using MotorBoleto::MotorBoleto;
    void Conecta() override;
    QString MontarCampoNossoNumero(const BoletoTitulo &titulo) const override;
    void Imprimir() override;
    void GerarPDF(const QString &arquivo) override;
    QString GeraHTMLBoleto(int indice) override;
    // The titles of `retorno`, the path kept in `retornosLidos`.
    QList<TituloRetornoMotor> LerRetorno(const QString &caminho) override;
    // Keeps the batch in `remessas` and writes one line per title ("<nosso número>;<value>")
    // after a header line "REMESSA <number>"; without a name, "REMESSA<number>.REM".
    QString GerarRemessa(int numeroRemessa) override;

    std::vector<BoletoLote> impressos;
    std::vector<BoletoLote> remessas;
    QList<TituloRetornoMotor> retorno;
    QStringList retornosLidos;
    std::vector<QString> pdfs;
    QString html;
    QString falha;
    int conexoes = 0;
    std::function<QString(const BoletoTitulo &)> campoNossoNumero;
};

} // namespace tarvo::collection
