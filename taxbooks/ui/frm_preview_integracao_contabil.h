#pragma once

// "Pré visualização - Integração contábil": the entries a Folhamatic run would write, shown
// only.

#include "framework/ui/frm_temp_new_form.h"

#include <QList>
#include <QStringList>

class QStandardItemModel;
class QTableView;

namespace tarvo::taxbooks {

class TfrmPreviewIntegracaoContabil : public TfrmTempNewForm {
    Q_OBJECT
public:
    // `linhas`: LinhasPreviewFolhamatic's rows.
    explicit TfrmPreviewIntegracaoContabil(const QList<QStringList> &linhas,
                                           QWidget *parent = nullptr);
    ~TfrmPreviewIntegracaoContabil() override;

    QTableView *wwdbgPreviewIntCont;

private:
    QStandardItemModel *modelo_;
};

} // namespace tarvo::taxbooks
