#pragma once

// ":: Manifesto NFe ::": the NF-e issued against a branch of the current company, fetched from
// the national distribution, listed with filters, manifested, downloaded, looked up on the
// authority's portal and hidden or shown again. The work is TdmManifestoNFe's.

#include "framework/ui/frm_temp_new_form.h"

#include <memory>

class QComboBox;
class QDateEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::nfe {

class TdmManifestoNFe;

class TfrmManifestoNFe : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmManifestoNFe(db::Database &db, QWidget *parent = nullptr);
    ~TfrmManifestoNFe() override;

    static QString Caption(); // ":: Manifesto NFe ::"

    // The event chosen (0 to 3) and its justification; false when the clerk cancelled.
    using EscolheManifestacao = std::function<bool(int &tipo, QString &justificativa)>;
    void setEscolheManifestacao(EscolheManifestacao escolhe) { escolhe_ = std::move(escolhe); }

    void actObterNotasExecute();
    void tlbPesquisarClick();
    void actManifestarExecute();
    void actDownloadExecute();
    void actImpDANFEExecute();
    void actConsultarSEFAZExecute();
    void actIgnorarNFeExecute(); // or recovers, while "Ignoradas" is shown
    void rgExibicaoClick();
    int filial() const;
    TdmManifestoNFe &dm() { return *dm_; }

    QComboBox *dblckFilial = nullptr;
    QDateEdit *wwdtpIni = nullptr;
    QDateEdit *wwdtpFim = nullptr;
    QComboBox *rgExibicao = nullptr;
    QRadioButton *rdbDtEmissao = nullptr;
    QRadioButton *rdbDtManifesto = nullptr;
    QTableWidget *wwDBGrid1 = nullptr;
    QPushButton *tlbObterNotas = nullptr;
    QPushButton *tlbPesquisar = nullptr;
    QPushButton *tlbManifestar = nullptr;
    QPushButton *tlbDownload = nullptr;
    QPushButton *tlbDANFE = nullptr;
    QPushButton *tlbConsultarSEFAZ = nullptr;
    QPushButton *tlbIgnorarNFe = nullptr;
    QListWidget *ListBoxMensagens = nullptr; // the progress of the services
    QPlainTextEdit *MemoMensagem = nullptr;

private:
    class Saida;
    void mostraNotas();
    int linhaAtual() const;

    db::Database &db_;
    std::unique_ptr<Saida> saida_;
    std::unique_ptr<TdmManifestoNFe> dm_;
    EscolheManifestacao escolhe_;
};

// The event dialog (":: Opções Manifesto ::", then ":: Justificativa de Operações Não
// Realizadas ::" for an operation not performed) as the window asks it.
bool PerguntaManifestacao(QWidget *parent, int &tipo, QString &justificativa);

} // namespace tarvo::nfe
