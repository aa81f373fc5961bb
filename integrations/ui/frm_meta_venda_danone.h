#pragma once

// "::Meta de Vendas (Danone)::": the Danone goals per seller and product class of the current
// company. Its writes are integrations/metas_danone.h; a refused goal is shown after the write's
// transaction, with the focus on its field.

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"
#include "integrations/metas_danone.h"

#include <optional>

class QComboBox;
class QLineEdit;

namespace tarvo::integrations {

class TfrmMetaVendaDanone : public ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmMetaVendaDanone(db::Database &db, QWidget *parent = nullptr);
    ~TfrmMetaVendaDanone() override;
    static QString Caption(); // "::Meta de Vendas (Danone)::"

    void FormShow() override;
    void Lista();
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actExcluirExecute();
    // Leaving "Qtd" or "Valor" while editing repeats that field's checks.
    void confereCampo(const QString &campo);

    QComboBox *cbbVendedor = nullptr;
    QComboBox *cbbClasse = nullptr;
    QLineEdit *edtQtd = nullptr;
    QLineEdit *edtValor = nullptr;
    db::Dataset adodtsMetas;

protected:
    void Pesquisar() override { Lista(); }

private:
    void montaDetalhe();
    void carregaListas();
    bool editando() const;
    void focaCampo(const QString &campo);
    void voltaLista(const std::optional<ChaveMetaDanone> &chave);
    std::optional<double> valorDigitado(QLineEdit *edit) const;

    db::Database &db_;
    std::optional<ChaveMetaDanone> anterior_;
    // Set while the window itself moves the focus: leaving a field then checks nothing.
    bool movendoFoco_ = false;
};

} // namespace tarvo::integrations
