#pragma once

// The program's own boleto engine behind the one engine interface: the batch the receivables
// fillings write is carried into the engine's records (bank, beneficiary, titles, payers), where
// the bank's rules compose the nosso-número field and the printer reads it. Until a printer is
// linked the batch is checked and kept, and printing is refused as for an engine not installed.

#include "collection/motor_boleto.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

namespace tarvo::collection {

namespace engine {
class TRyBoleto;
class TRyBoletoFCClass;
class TRyTitulo;
} // namespace engine

class MotorRyBoleto final : public MotorBoleto {
public:
    MotorRyBoleto();
    ~MotorRyBoleto() override;

    // The bank's own composition (its check digit after a "-").
    QString MontarCampoNossoNumero(const BoletoTitulo &titulo) const override;
    // The bank's ConfereCampos over the batch's bank and beneficiary with that title.
    std::optional<QString> ConfereTitulo(const BoletoTitulo &titulo) const override;
    // Carries the batch into the engine and prints it through the linked printer; throws the
    // engine's refusal (incomplete beneficiary, a number too long...) or, without a printer,
    // "Componente de boleto Ry não está instalado nesta estação.".
    void Imprimir() override;
    // The same batch written as a PDF file by the linked printer.
    void GerarPDF(const QString &arquivo) override;
    // Carries the batch into the engine and writes its remittance through the bank's layout
    // (the batch's file name, else the engine's; its folder and layout); throws the engine's
    // refusal. After IniciaTitulosRemessa, with no title in the batch, it writes the titles
    // filled into the engine instead, each with the engine's standard lines.
    QString GerarRemessa(int numeroRemessa) override;
    // GerarRemessa in its two steps: the batch carried into the engine and its records composed
    // (nothing written; the engine's own objects only, so it may run on another thread), then
    // the file written from them.
    struct RemessaMontada {
        QString caminho;
        QList<QByteArray> linhas;
    };
    RemessaMontada MontaRemessa(int numeroRemessa);
    QString GravaRemessa(const RemessaMontada &remessa);
    // A remittance of thousands of titles fills the engine's titles straight, without a batch
    // title for each: the engine takes the batch's bank and beneficiary as GerarRemessa would
    // (a fresh assignor, the file's date) and an empty title list. The next GerarRemessa,
    // print or return read ends it; so does DescartaTitulosRemessa.
    void IniciaTitulosRemessa();
    // A new title of that remittance, as a blank batch title carried into the engine.
    engine::TRyTitulo &AdicionaTituloRemessa();
    void DescartaTitulosRemessa();
    // The engine's bytes of the file it last wrote.
    QByteArray TomaArquivoRemessa() override;
    // Reads the return file with the engine as the portfolio configured it (bank layout and
    // assignor); the engine's title list is emptied afterwards. Throws the reader's refusal.
    QList<TituloRetornoMotor> LerRetorno(const QString &caminho) override;

    // The engine's records of the last batch carried over.
    engine::TRyBoleto &Motor() { return *motor_; }
    void DefineImpressora(engine::TRyBoletoFCClass *impressora);

private:
    void prepara();
    void preparaRemessa();
    std::unique_ptr<engine::TRyBoleto> motor_;
    bool titulosDiretos_ = false;
};

// The engine's titles after a return read, money in reais.
QList<TituloRetornoMotor> TitulosRetornoRy(const engine::TRyBoleto &motor);

// Carries a batch into the engine's records: the title list is replaced.
void PreencheMotorRyBoleto(const BoletoLote &lote, engine::TRyBoleto &motor);

} // namespace tarvo::collection
