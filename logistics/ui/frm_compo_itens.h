#pragma once

// ":: Itens ::", the dialog that puts one document at a time on the load being composed: the
// user names it by type, branch, number and series, sees whose it is, and "Adicionar" writes it
// with the load's next sequence. Opened for one document of the load, it alters that
// document's kind, note, type and series instead.

#include "logistics/documentos_composicao.h"

#include <QDialog>

#include <functional>
#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

class TfrmCompoItens : public QDialog {
    Q_OBJECT
public:
    // `mdfeDiv` above 0 fixes the branch; `alterando` names the document to alter.
    // `aposGravar` runs after each document written (the window queries its list again).
    TfrmCompoItens(db::Database &db, int romId, int mdfeDiv,
                   std::optional<DocumentoComposicao> alterando, std::function<void()> aposGravar,
                   QWidget *parent = nullptr);
    ~TfrmCompoItens() override;

    static QString Caption(); // ":: Itens ::"

    void edtSerieExit();
    void btnAdicionarClick();
    bool ConsistirDadosCompoItens();
    void LimparCamposItnes();
    void AbrirTitulosAbertos();
    // Position of the type in the type list, 0 when absent.
    int IndiceTipoDocto(const QString &tipo) const;

    QComboBox *cbbTipoDocto = nullptr, *cbbFilial = nullptr, *cbbTipo = nullptr;
    QLineEdit *edtDocumento = nullptr, *edtSerie = nullptr, *edtCliente = nullptr,
              *edtBairro = nullptr, *edtCidade = nullptr, *edtItinerario = nullptr,
              *edtTipoMovimento = nullptr, *edtObs = nullptr;
    QPushButton *btnAdicionar = nullptr, *btnFechar = nullptr, *btnTitulos = nullptr,
                *btnAjuda = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void monta();
    void aplicaSerie();
    int filialEscolhida() const;
    void escolheFilial(int codigo);
    QString tipoDocto() const;
    void escolheTipoDocto(const QString &tipo);

    db::Database &db_;
    int romId_;
    int mdfeDiv_;
    std::optional<DocumentoComposicao> alterando_;
    std::function<void()> aposGravar_;
    bool razaoSocial_ = false;
};

} // namespace tarvo::logistics
