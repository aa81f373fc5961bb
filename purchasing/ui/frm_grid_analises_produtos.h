#pragma once

// ":: Central do Produto ::", TfrmGridAnalisesProdutos: the product file as a pivot grid over
// PRC_ERP_ANALISE_PRODUTOS, the saved analyses shared with the user (their layout and filters),
// and for the analyses administrator adding, updating and inactivating them
// (purchasing/analises_produtos.h); every user runs, exports and mails the grid
// (purchasing/analise_produtos_dados.h). Its dialogs: TfrmAdicionarAnaliseProdutos and
// TfrmEnvGridProdutosEmail.

#include "framework/ui/frm_temp_new_form.h"
#include "purchasing/analise_produtos_dados.h"
#include "purchasing/analises_produtos.h"

#include <QDialog>
#include <QPointer>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace tarvo::db {
class Database;
}
namespace tarvo::report {
class PivotFieldChooser;
class PivotGrid;
} // namespace tarvo::report

namespace tarvo::purchasing {

// ":: Adicionar Análise de Produtos ::": the new analysis's description and who may open it.
class TfrmAdicionarAnaliseProdutos : public QDialog {
    Q_OBJECT
public:
    TfrmAdicionarAnaliseProdutos(db::Database &db, int empresa, int usuario,
                                 QWidget *parent = nullptr);
    void FormShow();
    void move(QListWidget *de, QListWidget *para, bool todos);
    void actAdicionarExecute();
    QString Descricao() const;
    QList<int> Usuarios() const;
    QString Confirmado = QStringLiteral("N");

    QLineEdit *edtDescricao = nullptr;
    QListWidget *lstDisponiveis = nullptr;
    QListWidget *lstSelecionados = nullptr;
    QPushButton *btnAdicionar = nullptr;
    QPushButton *btnCancelar = nullptr;

private:
    db::Database &db_;
    int empresa_, usuario_;
};

class TfrmGridAnalisesProdutos;
class TfrmDetalhesAnalisesProdutos;

// ":: Enviar Análise por E-mail ::".
class TfrmEnvGridProdutosEmail : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEnvGridProdutosEmail(TfrmGridAnalisesProdutos &centro, QWidget *parent = nullptr);
    void btnEnviarClick();

    QLineEdit *edtDestinatario = nullptr;
    QLineEdit *edtAssunto = nullptr;
    QPlainTextEdit *memMensagem = nullptr;
    QPushButton *btnEnviar = nullptr;
    QLabel *lblStatus = nullptr;
    EmailOptions opcoes;
    QString arquivo = ArquivoAnaliseProdutos();

private:
    TfrmGridAnalisesProdutos &centro_;
};

class TfrmGridAnalisesProdutos : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmGridAnalisesProdutos(db::Database &db, QWidget *parent = nullptr);
    ~TfrmGridAnalisesProdutos() override;
    static QString Caption(); // ":: Central do Produto ::"

    void FormShow();
    void VerificaAdministradorAnalises();
    void CarregaAnalisesSalvas();
    // Applies the current saved analysis (or the start of a new one when there is none).
    void dxdbtreevwAnalisesSalvasClick();
    void cxbtnAtualizarClick();
    void cxbtnNovaAnaliseClick();
    void cxbtnAdicionarAnaliseClick();
    void cxbtnAtualizarAnaliseClick();
    void cxbtnInativarAnaliseClick();
    void cxbtnDetalhesAnalisesClick();
    void cxbtnControleCamposClick();
    void cxbtnExportarClick();
    void cxbtnEnviarEmailClick();
    void OrdenaCampo();

    FiltrosAnaliseProdutos Filtros() const;
    report::PivotGrid *grid() const { return cxdbpvgrdAnaliseProdutos; }
    db::Database &db() { return db_; }
    int empresa() const { return empresa_; }
    int usuario() const { return usuario_; }
    QString usuarioNome() const { return usuarioNome_; }
    QString empresaNome() const { return empresaNome_; }
    const QList<AnaliseProdutos> &analises() const { return analises_; }

    QString AdministradorAnalises = QStringLiteral("N");
    QString AnaliseNova = QStringLiteral("S");
    // Test seams: the add dialog's answer and the export's file name.
    std::function<bool(TfrmAdicionarAnaliseProdutos &)> executaAdicionar;
    std::function<QString()> escolheArquivoExportacao;
    std::function<void(TfrmEnvGridProdutosEmail &)> executaEmail;
    std::function<void(TfrmDetalhesAnalisesProdutos &)> executaDetalhes;

    QListWidget *dxdbtreevwAnalisesSalvas = nullptr;
    QPushButton *cxbtnDetalhesAnalises = nullptr;
    QPushButton *cxbtnAtualizarAnalise = nullptr;
    QPushButton *cxbtnInativarAnalise = nullptr;
    QPushButton *cxbtnAdicionarAnalise = nullptr;
    QPushButton *cxbtnNovaAnalise = nullptr;
    QButtonGroup *cxrdgrpSituacao = nullptr;
    QCheckBox *cxchkTribDet = nullptr;
    QCheckBox *cxchkDadosFilial = nullptr;
    QCheckBox *cxchkMultiUnid = nullptr;
    QComboBox *cxcbbOrdenarCampo = nullptr;
    QComboBox *cxcbbOrdem = nullptr;
    QPushButton *cxbtnAtualizar = nullptr;
    QPushButton *cxbtnControleCampos = nullptr;
    report::PivotGrid *cxdbpvgrdAnaliseProdutos = nullptr;
    QPushButton *cxbtnExportar = nullptr;
    QPushButton *cxbtnEnviarEmail = nullptr;
    QPointer<report::PivotFieldChooser> chooser;

protected:
    void showEvent(QShowEvent *event) override;

private:
    const AnaliseProdutos *atual() const;
    void mostraEscolhaCampos(bool mostra);
    void aplicaFiltros(const AnaliseProdutos &a);
    AnaliseProdutos analiseDaTela(int codigo) const;
    db::Database &db_;
    int empresa_ = 0, usuario_ = 0;
    QString usuarioNome_, empresaNome_;
    QList<AnaliseProdutos> analises_;
    bool shown_ = false;
};

} // namespace tarvo::purchasing
