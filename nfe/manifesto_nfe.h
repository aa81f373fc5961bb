#pragma once

// The recipient's manifest: the NF-e issued against the current company's branches, fetched
// from the national distribution (one NF_MANIFESTO row per company and access key), the
// recipient's events on them, the download of their full XML, and hiding rows from the list.
//
// A round of the distribution stores its documents and the branch's new last NSU
// (NF_CFG_P.ULT_NSU_DFE) in one transaction, under the lock of the NF_CFG_P row: a round that
// fails stores nothing and is asked again, and two workstations distributing one branch store
// each document once. Messages go to the sink after the transaction ends.

#include "framework/db/row_set.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::nfe {

class NFe_Util_2G_Interface;

// The branch's AMBIENTE, PATH_CERTIFICADO_DIGITAL, COD_UF, CNPJ, PATHXML_MANIFESTO and NSU; no
// row without NF-e parameters.
db::RowSet SP_ERP_CONS_PARAM_MANIFESTO(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                       const QString &PCHAVE_ACESSO);

struct SP_ERP_INSERE_NF_MANIFESTO_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    int PNF = 0;
    QString PSERIE;
    QString PCNPJ;
    QString PNOME;
    QDateTime PEMISSAO; // invalid: none
    double PVALOR = 0;
    QString PTIPO;
    QString PSITUACAO;
    QString PCHAVE_ACESSO;
    QString PIE;
    QString PPROTOCOLO;
    QDateTime PDATA_REC; // invalid: none
    QString PMANIFESTACAO;
    QString PDOWNLOAD;
    QString PAMBIENTE;
    qint64 PNSU = 0;
    QString PVISIVEL;
};

struct SP_ERP_INSERE_NF_MANIFESTO_Result {
    int POID_MANIFESTO = 0;
};

// A new NF_MANIFESTO row and its ID_MANIFESTO; a key the company already has gives that row's
// id and writes nothing.
SP_ERP_INSERE_NF_MANIFESTO_Result
SP_ERP_INSERE_NF_MANIFESTO(db::Database &db, const SP_ERP_INSERE_NF_MANIFESTO_Args &a);

// Where the module's messages go: boxes (kind 'E' error, 'I' information) and the lines of the
// progress window ("dd/MM/yyyy hh:mm:ss - text").
class SaidaManifesto {
public:
    virtual ~SaidaManifesto() = default;
    virtual void mensagem(const QString &texto, char tipo) = 0;
    virtual void linha(const QString &texto) = 0;
    virtual void mostra() {}
    virtual void limpa() {}
};

struct ParametrosManifestoNFe {
    int ambiente = 2;
    QString certificado;
    QString cUF;
    QString cnpj;
    QString pastaXml; // ends with a separator
    QString nsu;
};

// A row of the list (cdsNF).
struct NotaManifesto {
    int idManifesto = 0;
    int idEmpresa = 0; // the branch
    int numero = 0;
    int serie = 0;
    QString cnpj, nome;
    QDateTime emissao;
    double valor = 0;
    QString tipo, situacao, chave, ie, protocolo;
    QDateTime dataRec;
    QString manifestacao = QStringLiteral("N");
    QString tipoManifestacao, usuarioManifestacao;
    QDateTime dataManifestacao;
    QString download = QStringLiteral("N");
    QString usuarioDownload;
    QDateTime dataDownload;
    QString ambiente;
    qint64 nsu = 0;
    QString visivel = QStringLiteral("S");
};

struct FiltroManifesto {
    QDate inicio, fim;
    QString download = QStringLiteral("N");     // "S": downloaded only
    QString manifestacao = QStringLiteral("T"); // "S" manifested, "P" pending, else all
    QString chave;
    QString tipoData = QStringLiteral("E"); // "E" issue date, else manifest date
    QString ignoradas = QStringLiteral("N");
};

// "Confirmação da Operação"… of the event kinds 0 to 3; empty for another.
QString TextoTipoManifestacao(int tipo);

// One line of a distribution answer's documents (NSU, schema and XML, as the component gives
// them) as a row of the list: false for a line that is neither a summary nor a whole document,
// or that cannot be read (the reason in `erro`); `completo` tells a whole document.
bool LeDocumentoDistribuicao(const QString &linha, int filial, int ambiente, NotaManifesto &nota,
                             bool &completo, QString &erro);

class TdmManifestoNFe {
public:
    // The component is made through the installed factory at its first use.
    TdmManifestoNFe(db::Database &db, SaidaManifesto &saida);
    ~TdmManifestoNFe();
    TdmManifestoNFe(const TdmManifestoNFe &) = delete;
    TdmManifestoNFe &operator=(const TdmManifestoNFe &) = delete;

    const QList<NotaManifesto> &notas() const { return notas_; }
    int atual() const { return atual_; }
    void setAtual(int linha) { atual_ = linha; }

    std::optional<ParametrosManifestoNFe> ParametrosManifesto(int filial, const QString &chave);
    void ObtemNotasDistribuicao(int filial);
    void PesquisaManifesto(int empresa, int filial, const FiltroManifesto &filtro);
    void ManifestaNFe(int idManifesto, int tipo, const QString &justificativa,
                      const QString &chave);
    // Without a kind the kind stored stays.
    void MarcaManifestacao(int idManifesto, std::optional<int> tipo);
    void BaixaXMLNFe(int idManifesto, int filial, const QString &chave);
    void MarcaDownload(int idManifesto);
    // The DANFE of the current row's downloaded XML, through the component.
    void ImprimeDANFEManifesto(int filial);
    void IgnoraNota(int empresa, int filial, int idManifesto);
    void RecuperaNota(int empresa, int filial, int idManifesto);

private:
    struct Rodada;
    bool rodada(int filial, const ParametrosManifestoNFe &p, int &status);
    void log(const QString &texto);
    void marcaOculta(int empresa, int filial, int idManifesto, bool ignora);
    NFe_Util_2G_Interface &util();

    db::Database &db_;
    SaidaManifesto &saida_;
    std::unique_ptr<NFe_Util_2G_Interface> util_;
    QList<NotaManifesto> notas_;
    int atual_ = -1;
};

} // namespace tarvo::nfe
