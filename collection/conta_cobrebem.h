#pragma once

// The CobreBem account object: account data, the free MeusDados list, the boleto documents,
// printing, a boleto as HTML, the remittance file and the return file, as the CobreBem
// portfolios' flows drive it. The component itself is not part of this installation: the
// program holds ContaCobreBemNaoInstalada, which keeps what it is given and refuses every
// output, so the flows ask Instalado() before writing anything. Tests use ContaCobreBemGravador.
//
// Properties are reached by name, as the component is late bound: account properties
// ("CodigoAgencia", "PadroesBoleto.Demonstrativo", "PadroesBoleto.PadroesBoletoImpresso.
// NomeImpressora", "ArquivoRemessa.Diretorio", "ArquivoRetorno.Arquivo"...) and document
// properties ("NossoNumero", "Sacado.Nome", "PadroesBoleto.Demonstrativo"...).

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>
#include <vector>

namespace tarvo::collection {

class ContaCobreBem;

// The free name/value list of the account and of each document.
struct DadoCobreBem {
    QString Nome;
    QString Valor;
};

// One boleto of the account.
class DocumentoCobreBem {
public:
    DocumentoCobreBem(ContaCobreBem &conta, int indice) : conta_(&conta), indice_(indice) {}

    void Define(const QString &propriedade, const QVariant &valor);
    // Null when never set.
    QVariant Valor(const QString &propriedade) const { return propriedades_.value(propriedade); }
    const QVariantMap &Propriedades() const { return propriedades_; }
    DadoCobreBem &AdicionaMeusDados(const QString &nome, const QString &valor);
    const std::vector<DadoCobreBem> &MeusDados() const { return meusDados_; }
    int Indice() const { return indice_; }

private:
    ContaCobreBem *conta_;
    int indice_;
    QVariantMap propriedades_;
    std::vector<DadoCobreBem> meusDados_;
};

class ContaCobreBem {
public:
    ContaCobreBem() = default;
    virtual ~ContaCobreBem() = default;
    ContaCobreBem(const ContaCobreBem &) = delete;
    ContaCobreBem &operator=(const ContaCobreBem &) = delete;

    // False for the stand-in: nothing may be issued, numbered or written through it.
    virtual bool Instalado() const = 0;

    bool Conectado() const { return conectado_; }
    virtual void Conecta();
    virtual void Desconecta();

    virtual void Define(const QString &propriedade, const QVariant &valor);
    QVariant Valor(const QString &propriedade) const { return propriedades_.value(propriedade); }
    DadoCobreBem &AdicionaMeusDados(const QString &nome, const QString &valor);
    const std::vector<DadoCobreBem> &MeusDados() const { return meusDados_; }

    virtual void LimpaDocumentos();
    virtual DocumentoCobreBem &AdicionaDocumento();
    int QuantidadeDocumentos() const { return int(documentos_.size()); }
    DocumentoCobreBem &Documento(int indice) { return *documentos_.at(size_t(indice)); }

    // Every document with a preview; on PadroesBoleto.PadroesBoletoImpresso.NomeImpressora.
    virtual void ImprimeBoletos() = 0;
    virtual void ImprimeBoletosSemPreview() = 0;
    // The document of that index (from 0) as an HTML page.
    virtual QString GeraHTMLBoleto(int indice) = 0;
    // The remittance file of every document into ArquivoRemessa.Diretorio.
    virtual void GravaArquivoRemessa() = 0;
    // Reads ArquivoRetorno.Arquivo of ArquivoRetorno.Diretorio into OcorrenciasCobranca.
    virtual void CarregaArquivosRetorno() = 0;

    // The occurrences of the last return read, one property map each.
    std::vector<QVariantMap> OcorrenciasCobranca;

protected:
    friend class DocumentoCobreBem;
    // Every property set and call, for the recording account.
    virtual void registra(const QString &) {}

private:
    bool conectado_ = false;
    QVariantMap propriedades_;
    std::vector<DadoCobreBem> meusDados_;
    std::vector<std::unique_ptr<DocumentoCobreBem>> documentos_;
};

// Keeps what it is given; connecting works, every output throws "Componente de boleto CobreBem
// não está instalado nesta estação." and writes nothing.
class ContaCobreBemNaoInstalada final : public ContaCobreBem {
public:
    bool Instalado() const override { return false; }
    void ImprimeBoletos() override;
    void ImprimeBoletosSemPreview() override;
    QString GeraHTMLBoleto(int indice) override;
    void GravaArquivoRemessa() override;
    void CarregaArquivosRetorno() override;
};

// Logs every property set and call in order ("Conecta", "CodigoAgencia=1234",
// "Documento[0].NossoNumero=41", "GravaArquivoRemessa"...). The remittance is a small text file
// of its documents, "CB<Sequencia>.REM"; a return gives the scripted occurrences.
class ContaCobreBemGravador final : public ContaCobreBem {
public:
    bool Instalado() const override { return true; }
    void ImprimeBoletos() override { registra(QStringLiteral("ImprimeBoletos")); }
    void ImprimeBoletosSemPreview() override
    {
        registra(QStringLiteral("ImprimeBoletosSemPreview"));
    }
    QString GeraHTMLBoleto(int indice) override;
    void GravaArquivoRemessa() override;
    void CarregaArquivosRetorno() override;

    QStringList registro;
    std::vector<QVariantMap> retornoRoteirizado;
    // Set to make the next call fail as the component would.
    QString falha;

protected:
    void registra(const QString &linha) override;
};

} // namespace tarvo::collection
